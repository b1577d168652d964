#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/material_property_block.h"

#include <vector>

namespace zq {

class Animator;
class ParticleSystem;
class Renderer;
class ZqFxRotate;

struct DelayObjStruct {
    Ref<GameObject> obj;
    float delay = 0; // seconds
};

// The behaviour on an effect template's root: shows parts after their
// delays (started whenever the object becomes active), and pauses, resumes
// and speeds up what moves in the effect (particle systems, animators,
// moving-texture shaders, rotating parts). The effect record drives it.
class ZqFxBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqFxBehaviour"; }
    ZqFxBehaviour() = default;
    ZqFxBehaviour(const ZqFxBehaviour& o);

    float TotalDelay = 0;
    std::vector<DelayObjStruct> listNeedDelayPaticleSystem;
    std::vector<float> listPsCalcTime;
    std::vector<DelayObjStruct> listNeedDelayObj;
    std::vector<float> listOtherCalcTime;
    std::vector<Ref<ParticleSystem>> listParticleSystem;
    std::vector<float> listOriPSSimulateSpeed;
    std::vector<Ref<Animator>> listAnimator;
    bool isAllDelayFinished = false;
    std::vector<Ref<Renderer>> listRenderer;
    std::vector<Ref<ZqFxRotate>> listFxRotate;
    MaterialPropertyBlock matPropBlock;
    bool isPause = false;
    float playSpeed = 1;

    // The shader property that switches a moving texture (1 moving, 0 still).
    static constexpr const char* kUVMoveState = "_UVMoveState";

    void Pause();
    void Resume();
    void Reset();
    void SetPlaySpeed(float speed);
    void SetListAnimatorSpeed(float speed);
    void SetPsActive(int index, bool isActive);
    void SetOtherActive(int index, bool isActive);
    // Fills the animator, particle-system (with their speeds) and rotation
    // lists from the descendants, inactive ones included, each list only when
    // it is empty: an authoring aid; the running system never calls it.
    void Init();
    void InitDelay();
    // Whether the renderer's shared material's shader is one of the
    // moving-texture effect shaders (by prefix).
    static bool HasMovingTexture(const Renderer& r);

    void awake() override;
    void onEnable() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void setUVMove(float state);
};

} // namespace zq
