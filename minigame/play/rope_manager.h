#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <vector>

namespace zq {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
} // namespace zq

namespace zq::minigame {

// One segment of a rope; a swipe across any segment drops the whole rope.
class RopeNode final : public Component {
public:
    const char* typeName() const override { return "RopeNode"; }
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Rigidbody2D> _rig;
    Ref<HingeJoint2D> hingeJoin2D;
    int ropeIndex = 0;
    Ref<GameObject> gRopeParent;
};

// The ropes of a level; a level with ropes draws the swipe trail.
class RopeManager final : public Component, public ComponentInstance<RopeManager> {
public:
    const char* typeName() const override { return "RopeManager"; }
    void awake() override;
    void start() override;
    void remapReferences(const ObjectRemap& copies) override;

    std::vector<Ref<RopeNode>> ropeNode;

    // Releases the segment's joint and hides its whole rope.
    void UnUseRope(RopeNode& ropeNote);
    void UnUseRope(int ropeIdex);
    Routine HideAllRope(int ropeIdex);
};

} // namespace zq::minigame
