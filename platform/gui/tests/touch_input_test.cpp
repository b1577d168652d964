/*
 * Tests simulated touches and the mouse, wheel, key and UI queries answered from them. Each test
 * feeds events between frames, checks the state at once, then steps the engine to see what the end
 * of a frame settles. Several checks depend on the state left by the steps before them, so their
 * order matters.
 */
#include "platform/gui/touch_input.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/settings.h"
#include "platform/ui/tests/pointer_block.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct TouchInputTest : ::testing::Test {
    Engine engine;
    TouchInput& input = TouchInput::of(engine);
};

// Follows one finger from press to removal, with events that must be ignored mixed in.
TEST_F(TouchInputTest, PhasesSettleWhenTheFrameEnds) {
    input.Begin(0, {10, 20});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // A move in the frame it went down keeps the press.
    input.Move(0, {12, 20});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    engine.step(0.02);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.Move(0, {15, 24});
    // Both moves fall in one frame, so the delta covers them together, from (12,20) where the last
    // frame ended: 16 - 12 = 4 and 25 - 20 = 5.
    input.Move(0, {16, 25});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 4);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.y, 5);
    engine.step(0.02);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    // The delta belongs to one frame; without a new move it returns to zero.
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 0);
    input.Begin(0, {1, 1}); // already down
    input.End(7);           // never down
    // Still one touch: the repeated press added none, and lifting an unknown finger removed none.
    ASSERT_EQ(input.touchCount(), 1);
    input.End(0);
    // A lifted finger stays in the list as Ended until the frame is over, so that code polling in
    // that frame can see it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.Move(0, {99, 99}); // a lifted finger no longer moves
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 16);
    engine.step(0.02);
    EXPECT_EQ(input.touchCount(), 0);
}

// Finger ids 3 and 4 show that the mouse follows the first finger in the list, not id 0.
TEST_F(TouchInputTest, TheFirstFingerIsTheMouse) {
    struct Row {
        bool down, held, up;
    };
    auto mouse = [&] { return Row{input.GetMouseButtonDown(), input.GetMouseButton(), input.GetMouseButtonUp()}; };
    // Checks the same button state in three places, TouchInput, PointerInput and the engine's
    // input, which must agree after every event.
    auto expect = [&](Row want, const char* when) {
        Row got = mouse();
        EXPECT_EQ(got.down, want.down) << when;
        EXPECT_EQ(got.held, want.held) << when;
        EXPECT_EQ(got.up, want.up) << when;
        EXPECT_EQ(PointerInput::of(engine).mouseButton0Held, want.held) << when;
        EXPECT_EQ(PointerInput::of(engine).mouseButton0Up, want.up) << when;
        EXPECT_EQ(engine.input().mouseButton0Down, want.down) << when;
    };
    expect({false, false, false}, "before");
    input.Begin(3, {100, 200});
    // Down and held are both true in the frame of the press.
    expect({true, true, false}, "press");
    EXPECT_EQ(engine.input().touches.size(), 1u);
    EXPECT_TRUE(engine.input().touches[0].began);
    engine.step(0.02);
    expect({false, true, false}, "held");
    input.Begin(4, {300, 200}); // a second finger is not the mouse
    input.Move(3, {110, 210});
    expect({false, true, false}, "moved");
    EXPECT_FLOAT_EQ(input.mousePosition().x, 110);
    EXPECT_FLOAT_EQ(engine.input().mousePosition.y, 210);
    EXPECT_EQ(engine.input().touches.size(), 2u);
    input.End(3);
    // Finger 4 is still down, but the mouse reports the release of the first finger.
    expect({false, false, true}, "release");
    engine.step(0.02);
    // The second finger is first now, and was not pressed this frame.
    expect({false, true, false}, "second finger left");
    EXPECT_FLOAT_EQ(input.mousePosition().x, 300);
    input.Cancel(4);
    // A cancelled touch releases the button just as a lifted one does.
    expect({false, false, true}, "cancelled");
    engine.step(0.02);
    expect({false, false, false}, "all up");
    // With no finger left, the mouse stays at the last position.
    EXPECT_FLOAT_EQ(input.mousePosition().x, 300);
}

TEST_F(TouchInputTest, WheelLastsOneFrameAndKeysStayHeld) {
    input.Scroll(1);
    input.Scroll(0.5f);
    input.SetKey(KeyCode::LeftAlt, true);
    // Scrolling adds up within a frame: 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(input.mouseScrollDelta(), 1.5f);
    EXPECT_TRUE(input.GetKey(KeyCode::LeftAlt));
    EXPECT_FALSE(input.GetKey(KeyCode::LeftShift));
    engine.step(0.02);
    EXPECT_FLOAT_EQ(input.mouseScrollDelta(), 0);
    // Unlike the wheel, a key keeps its state across frames until SetKey() releases it.
    EXPECT_TRUE(input.GetKey(KeyCode::LeftAlt));
    input.SetKey(KeyCode::LeftAlt, false);
    EXPECT_FALSE(input.GetKey(KeyCode::LeftAlt));
}

// The scene has no UI here, so the answer must be false both without a touch and with one.
TEST_F(TouchInputTest, NothingIsPointedAtWithoutAFingerOrEventSystem) {
    EXPECT_FALSE(input.IsPointerOverUI());
    input.Begin(0, {5, 5});
    EXPECT_FALSE(input.IsPointerOverUI());
}

TEST_F(TouchInputTest, TheFirstFingerOverAnImageIsOverTheUi) {
    uitest::pointerBlock({100, 100});
    engine.step(0.02);
    // The block exists but no finger is down, so nothing points at it.
    EXPECT_FALSE(input.IsPointerOverUI());
    input.Begin(0, {50, 50});
    EXPECT_TRUE(input.IsPointerOverUI());
    input.Begin(1, {500, 500}); // only the first finger points
    EXPECT_TRUE(input.IsPointerOverUI());
    input.Move(0, {400, 50});
    // Finger 1 has not moved; the answer changes because the first finger left the block at x 400.
    EXPECT_FALSE(input.IsPointerOverUI());
}

} // namespace
} // namespace zq
