#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zq {

class GameTime;

struct LensSettings {
    float fieldOfView = 60;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

// A camera placement the brain may take: its own pose, or the followed
// target's position plus followOffset, turned towards lookAt when set.
class VirtualCamera : public Component {
public:
    const char* typeName() const override { return "VirtualCamera"; }
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{};
    LensSettings lens;

    // Where the camera would stand and how it would turn.
    Vector3 cameraPosition() const;
    Quaternion cameraRotation() const;
    // When it last became enabled and active (later is larger).
    std::uint64_t activationOrder() const { return order_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    std::uint64_t order_ = 0;
};

// Sits beside a Camera: after the late updates it takes the live virtual
// camera of highest priority (on a tie, the one enabled last) and puts the
// camera at its pose with its lens. Every change of live camera is recorded.
class CameraBrain : public Component {
public:
    static constexpr Phase kTickPhase = Phase::LateUpdate;
    static constexpr const char* kTickName = "media: camera brains";
    const char* typeName() const override { return "CameraBrain"; }

    VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
    // The names of the cameras it switched to, in order ("" for none).
    const std::vector<std::string>& switches() const { return switches_; }
    // Picks and applies now (also what each frame does).
    void ManualUpdate();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);

private:
    Ref<VirtualCamera> active_;
    std::vector<std::string> switches_;
    bool chose_ = false;
};

struct TargetGroupMember {
    Ref<Transform> target;
    float weight = 1;
    float radius = 0;
};

// Weighted targets seen as one: its object stands at the weighted centre of
// the members with weight > 0 (updated in its late update), so a virtual
// camera can follow or look at the group.
class TargetGroup : public Component {
public:
    const char* typeName() const override { return "TargetGroup"; }
    std::vector<TargetGroupMember> m_Targets;

    void AddMember(Transform* t, float weight, float radius);
    void RemoveMember(Transform* t);
    // The member's index, -1 when absent.
    int FindMember(const Transform* t) const;
    bool IsEmpty() const;
    // The weighted centre; the object's own position when no member counts.
    Vector3 Center() const;
    // The distance from the centre that takes in every counted member with its radius.
    float Radius() const;
    void lateUpdate() override;
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
