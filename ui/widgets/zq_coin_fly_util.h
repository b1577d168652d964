#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/media/ease.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Camera;
class SkeletonGraphic;
class Transform;

// The reward effect: a burst of coins pops out of a point in the 3D scene,
// bounces down on arcs around it, then flies one by one into a reward box of
// the UI, whose skeletal animation opens ("w1" once) when the first coin of a
// fly lands and returns to its idle loop ("w") a few seconds after the last
// opening. The box point is found by projecting the box through the UI camera
// and back through the 3D camera at the box object's depth. Coins are pooled
// per kind (0, 1, 2: the child "Template" and two copies), a coin being named
// by its kind; a coin is in one flight at a time. Every tween carries the id
// "ZqCoinFlyUtil".
class ZqCoinFlyUtil : public Component {
public:
    static constexpr const char* kTweenId = "ZqCoinFlyUtil";

    Ease flopEasy = Ease::OutBounce;
    Ease flyToBoxEasy = Ease::InQuad;
    float FlyHeight = 1;
    float FlyRangeX = 3;
    float flopDuration = 0.7f;
    float flyToBoxDuration = 0.5f;
    float openRigAnimDelay = 0.2f;
    float normalRigAnimDelay = 3;
    // A scene object at the depth where coins reach the box.
    Ref<Transform> transBox;
    Ref<Camera> camera;

    // The box's idle and opening animations, shared by every instance.
    static const std::string& rigNormalName();
    static const std::string& rigOpenName();
    static void SetRigName(const std::string& normal, const std::string& open);

    ZqCoinFlyUtil() = default;
    // A copy takes the settings; its pools start when it wakes.
    ZqCoinFlyUtil(const ZqCoinFlyUtil& o);
    const char* typeName() const override { return "ZqCoinFlyUtil"; }
    void remapReferences(const ObjectRemap& copies) override;
    // Takes the templates from the child "Template" and the box's screen depth.
    void awake() override;
    // Coins still in the air go back to their pools at once.
    void onDisable() override;

    // Supplies the camera (and the box object) when none is set yet.
    void Init(Transform* transCamera, Transform* transBox);
    // One burst from transStartRespawn into the box graphic.
    void Fly(Transform* transStartRespawn, SkeletonGraphic* box, std::int32_t dropCount);

    static Vector3 BezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);
    static Vector3 GetBezierPoint(float t, Vector3 start, Vector3 center, Vector3 end);
    // segmentNum points of a coin's arc, the start left out.
    std::vector<Vector3> Path(Vector3 startTrans, Vector3 endTrans, float centerCtl, std::int32_t segmentNum);

    // Read-outs.
    std::int32_t rigCount() const { return rigCount_; }
    Vector3 startPosition() const { return mStartPos; }
    Vector3 sceneBoxPosition() const { return sceneBoxPos; }
    const std::vector<Ref<Transform>>& coinsOfLastFly() const { return listItem; }
    std::size_t pooled(std::int32_t kind) const;
    Transform* templateOf(std::int32_t kind) const;
    bool inFlight(const Transform& coin) const { return flying_.count(&coin) != 0; }

private:
    void land(Transform& coin, std::uint64_t flight, bool first, Ref<SkeletonGraphic> box, Vector3 boxPoint);
    void toPool(Transform& coin, bool arrived);
    bool ready(SkeletonGraphic* box, Camera*& uiCamera) const;

    std::int32_t rigCount_ = 0;
    Vector3 mStartPos{};
    std::array<Ref<Transform>, 3> listTemplate;
    std::map<std::int32_t, std::vector<Ref<Transform>>> dicItemPool;
    std::vector<Ref<Transform>> listItem;
    Vector3 sceneBoxPos{};
    bool boxMeasured_ = false;
    // Coins in the air, by the flight that launched them.
    std::map<const Transform*, std::uint64_t> flying_;
    std::uint64_t flights_ = 0;
};

} // namespace zq
