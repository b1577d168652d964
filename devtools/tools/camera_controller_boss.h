#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class Transform;

// Moves the boss viewer's camera along its depth while the mouse is held:
// the further the mouse is from where it went down, the faster.
class CameraController_Boss : public Component {
public:
    const char* typeName() const override { return "CameraController_Boss"; }

    float moveSpeed = 0.01f;
    float minPos = -15.7f;
    float maxPos = 6;
    float cameraPosY = 0;
    float cameraPosZ = 0;
    Ref<Transform> cameraTra;
    Vector3 mPorevPos{};
    Vector3 mPosDelta{};

    void start() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
