#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class GameObject;

// Drags the object whose collider is under the mouse at the press, in the
// plane of its depth, keeping where on it the mouse took hold.
class MousePosHandle : public Component {
public:
    const char* typeName() const override { return "MousePosHandle"; }
    static constexpr float kPickDistance = 1000;

    Ref<GameObject> dragged;
    Vector3 offset{};
    bool isPicking = false;
    Vector3 targetScreenPoint{};

    void update() override;
    // A ray from the main camera through the mouse; on a hit it takes hold.
    bool PickTest();
    void remapReferences(const ObjectRemap& copies) override;

private:
    // The mouse's world point at the dragged object's depth.
    Vector3 mouseAtDepth() const;
};

} // namespace zq
