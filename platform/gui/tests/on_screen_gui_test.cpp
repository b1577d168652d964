/*
 * Tests the recorded GUI, debug drawing and the log viewer without a display. The GUI tests put
 * their drawing code into a Drawer, step the engine by a frame and read back the controls of the
 * finished pass. What a test draws can change between steps, since the callbacks refer to its
 * local variables.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/gui/gizmo_drawer.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/log_viewer.h"
#include "platform/gui/on_screen_gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zq {
namespace {

// Lets a test supply onGui() as a function; with none set it draws nothing.
struct Drawer : GuiBehaviour {
    std::function<void(OnScreenGui&)> draw;
    void onGui() override {
        if (draw) draw(OnScreenGui::current());
    }
};

struct GuiTest : ::testing::Test {
    // Declared first because members are built in order: the drawer needs an engine to join when
    // it is enabled, and gui is fetched from it.
    Engine engine;
    Drawer& drawer = GameObject::create("d").addComponent<Drawer>();
    OnScreenGui& gui = OnScreenGui::of(engine);
};

TEST_F(GuiTest, LaidOutButtonsStackFromTheTopLeft) {
    drawer.draw = [](OnScreenGui& g) {
        for (const char* t : {"a", "b", "c"}) g.LayoutButton(t, 200, 50);
    };
    engine.step(0.02);
    ASSERT_EQ(gui.controls().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gui.controls()[i].kind, GuiControlKind::Button);
        // The cursor moves down by each height, so the tops are 0, 50 and 100.
        EXPECT_EQ(gui.controls()[i].rect, (Rect{0, 50.0f * i, 200, 50}));
    }
    EXPECT_EQ(gui.passCount(), 1);
}

// Covers the life of a press: queued, used by one button, or dropped at the end of the pass.
TEST_F(GuiTest, AQueuedPressIsTrueOnceInTheNextPassOnly) {
    std::vector<std::string> pressed;
    bool drawB = false;
    drawer.draw = [&](OnScreenGui& g) {
        if (g.Button({0, 0, 100, 40}, "a")) pressed.push_back("a");
        if (drawB && g.Button({0, 100, 100, 40}, "b")) pressed.push_back("b");
    };
    engine.step(0.02);
    gui.press("a");
    gui.press("b"); // b is not drawn in the next pass: the press is dropped
    EXPECT_TRUE(pressed.empty()) << "queued, not yet drawn";
    engine.step(0.02);
    EXPECT_EQ(pressed, std::vector<std::string>{"a"});
    drawB = true;
    engine.step(0.02);
    EXPECT_EQ(pressed, std::vector<std::string>{"a"}) << "once, and a dropped press stays dropped";
    // y 120 lies in b's span of 100 to 140 and below a, which ends at 40.
    gui.pressAt(50, 120);
    gui.pressAt(500, 500); // hits nothing
    engine.step(0.02);
    EXPECT_EQ(pressed, (std::vector<std::string>{"a", "b"}));
    // No press is left, so both buttons return false and the list stays at two.
    engine.step(0.02);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(GuiTest, APassRecordsKindTextStyleAndBackgroundAndWindowsOffsetTheirControls) {
    GuiStyle big;
    big.fontSize = 30;
    big.textColor = {1, 0, 0, 1};
    drawer.draw = [&](OnScreenGui& g) {
        g.backgroundColor = {0, 0, 0, 1};
        g.Label({10, 0, 150, 150}, "FPS", big);
        // Placed between two controls outside it, to show that the offset and the window id apply
        // to its content alone.
        g.Window(0, {20, 30, 120, 80}, [&](int) { g.Label({55, 25, 105, 30}, "3"); }, "");
        g.TextField({1, 2, 3, 4}, "name");
    };
    engine.step(0.02);
    const auto& c = gui.controls();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].style.fontSize, 30);
    EXPECT_EQ(c[0].backgroundColor, (Color{0, 0, 0, 1}));
    EXPECT_EQ(c[1].kind, GuiControlKind::Window);
    // Window corner plus local position: 20 + 55 = 75 and 30 + 25 = 55.
    EXPECT_EQ(c[2].rect, (Rect{75, 55, 105, 30}));
    EXPECT_EQ(c[2].windowId, 0);
    // The text field follows the window, so -1 shows that the state was put back.
    EXPECT_EQ(c[3].windowId, -1);
    EXPECT_EQ(OnScreenGui::describe(c[3]), "text field \"name\" (1,2,3,4)");
}

TEST_F(GuiTest, OnlyChangedPassesAreLoggedAndADisabledDrawerDrawsNothing) {
    LogCapture cap;
    gui.logChangedPasses = true;
    std::string text = "x";
    drawer.draw = [&](OnScreenGui& g) { g.Button({830, 1820, 200, 50}, text); };
    engine.step(0.02);
    // An identical second pass: it must add no log line, which is why two lines are expected after
    // three steps.
    engine.step(0.02);
    text = "y";
    engine.step(0.02);
    EXPECT_EQ(cap.texts(LogLevel::Info),
              (std::vector<std::string>{"gui: button \"x\" (830,1820,200,50)", "gui: button \"y\" (830,1820,200,50)"}));
    drawer.setEnabled(false);
    engine.step(0.02);
    EXPECT_TRUE(gui.controls().empty());
    // An empty pass after one with a button counts as a change, though it has no control to log.
    EXPECT_TRUE(gui.passChanged());
}

// Sets its colour before drawing, so the recorded shape shows whether gizmoColor was taken over.
struct Marker : Component, GizmoDrawer {
    void onDrawGizmos(DebugDraw& d) override {
        d.gizmoColor = {1, 0, 0, 1};
        d.DrawSphere(transform().position(), 0.5f);
    }
};

TEST(DebugDrawTest, TheGizmoPassReachesInactiveObjectsAndLinesLastOneFrame) {
    Engine engine;
    auto& a = GameObject::create("a");
    a.addComponent<Marker>();
    auto& b = GameObject::create("b", &a.transform());
    b.addComponent<Marker>();
    // Inactive, yet its marker must still give the second shape.
    b.setActive(false);
    auto& draw = DebugDraw::of(engine);
    ASSERT_EQ(draw.drawGizmos().size(), 2u);
    EXPECT_EQ(draw.gizmos()[1].color, (Color{1, 0, 0, 1}));
    draw.DrawLine({0, 0, 0}, {1, 0, 0}, {1, 1, 0, 1});
    EXPECT_EQ(draw.lines().size(), 1u);
    // The line was added between frames; the start of this one clears it.
    engine.step(0.02);
    EXPECT_TRUE(draw.lines().empty());
}

TEST(LogViewerTest, CountsTheErrorLinesWrittenWhileItLives) {
    Engine engine;
    // Created before the messages, since the viewer counts only what is written after its sink is
    // added. Of the three lines, the warning is left out.
    auto& viewer = GameObject::create("v").addComponent<LogViewer>();
    EngineLog::instance().error("one");
    EngineLog::instance().warning("not an error");
    EngineLog::instance().error("two");
    EXPECT_EQ(viewer.numOfErrors(), 2u);
}

} // namespace
} // namespace zq
