#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/physics2d/contact_2d_handler.h"

namespace zq {
class Rigidbody2D;
}

namespace zq::minigame {

// A pin: pulled, it slides out of the level until it leaves every camera's
// view (or its head meets another pin and sends it back), or, free, glides to
// its end position and on the next pull back to its start.
class StickBarrier final : public Component {
public:
    enum class MOVETYPE : int { RIGHT = 0, LEFT = 1, UP = 2, DOWN = 3, FREE = 4 };
    static constexpr float speedAdd = 2.0f;
    static constexpr float kArrival = 0.003f;
    static constexpr float kArrivalWorld = 0.03f;

    const char* typeName() const override { return "StickBarrier"; }
    void start() override;
    void fixedUpdate() override;
    void remapReferences(const ObjectRemap& copies) override;
    // Its renderer (the stick drawn the size of its collider) left every view.
    void onBecameInvisible() override;

    bool key = false;
    MOVETYPE _moveType = MOVETYPE::LEFT;
    Ref<Rigidbody2D> _rig2D;
    float moveSpeed = 2;
    bool isMove2Pos = false;
    Vector2 vStartPos{};
    Vector2 vEndPos{};
    bool beginMove = false;
    bool moveBack = false;

    // A tap or swipe crossed the pin.
    void Pull();
    void MoveStickBarrie();
    void MoveStick(Vector2 endPos);
    void MoveStick2Pos(Vector2 endPos);
    // The pin left every camera's view.
    void OnBecameInvisible();
    void SaveStartPos();
    void SaveEndPos();

private:
    void stop();
};

// A pin's head: meeting another pin while its own moves, it stops the pin and
// sends it back.
class HeadStick final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "HeadStick"; }
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    Ref<StickBarrier> stickBarrier;
    bool continueDetect = false;
};

} // namespace zq::minigame
