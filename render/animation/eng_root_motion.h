#pragma once
#include "platform/engine/math.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/media/animator.h"
#include "render/animation/pausable_object.h"

namespace zq {
class Transform;
}

namespace zq::RavorOzadod::Battle {

// Root motion taken from an animated child: each update measures how far the
// child moved and turned since root motion started and, when setActive, puts
// it back, so that the owner can move the root by the same amount.
class EngRootMotion : public PausableObject {
public:
    const char* typeName() const override { return "EngRootMotion"; }

    bool setActive = true;
    Ref<Animator> animator;
    bool moveEnabled = true;
    bool rotationEnabled = false;
    float ratio = 1;
    Vector3 accumulatedDisplacement;
    Vector3 accumulatedRotation;
    float defaultRatio = -1;
    bool defaultRatioSaved = false;
    Transform* trans = nullptr;
    Vector3 deltaPos;
    Vector3 sum;
    Vector3 enteredLocalPos, enteredPos, enteredRootPos;
    Vector3 lastRot;
    Vector3 enteredLocalRot, enteredRot, enteredRootRot;
    Vector3 defaultLocalPosition;

    EngRootMotion() = default;
    // The settings and the measured values; the cached transforms are found again.
    EngRootMotion(const EngRootMotion& o);
    void remapReferences(const ObjectRemap& copies) override { copies.apply(animator); }

    void awake() override;
    void start() override;

    void Init(bool set);
    void ResetRatio();
    void UpdateProcess() override;
    Transform* animatorTrans();

    // end − start in (−180, 180] for angles in [0, 360).
    static float ChangeDeltaAngle(float start, float end);
    static Vector3 ChangeDeltaAngles(Vector3 start, Vector3 end);

private:
    void takeDefaultLocalPosition();
    bool defaultLocalPositionTaken_ = false;
    Ref<Transform> animatorTrans_;
};

} // namespace zq::RavorOzadod::Battle
