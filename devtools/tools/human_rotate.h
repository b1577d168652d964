#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class Transform;

// Spins a model by dragging the mouse sideways; after the release it keeps
// spinning by the whole drag's length, slowing down until it stops.
class HumanRotate : public Component {
public:
    const char* typeName() const override { return "HumanRotate"; }
    // Degrees the leftover spin loses each frame.
    static constexpr float kSlowDown = 3;

    Vector3 startPosition{};
    Vector3 previousPostion{};
    Vector3 offet{};
    Vector3 finalOffet{};
    // The turned model; the object itself when unset.
    Ref<Transform> meshtrans;
    bool isSlide = false;
    float angle = 0;

    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    Transform& turned();
};

} // namespace zq
