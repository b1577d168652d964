/*
 * Sends scripted pointer frames through the engine and compares the callbacks of the map input
 * components with an exact list of strings, so that order and number count as well as content. Map
 * supplies the world and the frame helpers; its controller and the Recorder both write into Map's
 * calls list. Screen points turn into world points around the centre (500, 500) at 100 pixels a
 * unit: (800, 500) is x 3, y 0. The last test just checks the manor camera's default timings.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/tests/pointer_block.h"
#include "world/scene/zq_manor_camera_ctrl.h"
#include "world/scene/zq_map_input_controller.h"
#include "world/scene/zq_obj_mouse_event.h"
#include "world/scene/tests/scene_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A 1000 x 1000 screen, an orthographic main camera 100 pixels a unit
// looking along +z, a box collider per named map object, and a UI image over
// the lower left 100 x 100 pixels. The pointer is also the first touch.
struct Map {
    Engine engine;
    LogCapture log;
    std::vector<std::string> calls;
    explicit Map(bool withUi = true) {
        // Singletons outlive a single test, so they are reset before the world is built and again
        // when it goes; otherwise an event system left by an earlier test could block presses
        // here.
        resetSingletons();
        scenetest::mapCamera(engine);
        if (withUi) {
            uitest::pointerBlock({100, 100});
        }
        // Runs a frame before input is sent, so that the camera and the UI image have been through
        // an update.
        engine.step(0.02);
    }
    ~Map() { resetSingletons(); }
    GameObject& box(const std::string& name, Vector3 at) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(at);
        g.addComponent<BoxCollider>().size = {2, 2, 2};
        return g;
    }
    // One frame with the pointer at (x, y), the button as given.
    void frame(float x, float y, bool down, bool held, bool up, bool touch = true) {
        auto& in = engine.input();
        in.mousePosition = {x, y};
        in.mouseButton0Down = down;
        // The touch list is rebuilt for each frame, so a touch never lingers into a frame that
        // asks for none.
        in.touches.clear();
        if (touch) in.touches.push_back(TouchInfo{0, {x, y}, down});
        // The held and released states live in PointerInput, the press in the engine's input; both
        // must be set before the step that reads them.
        PointerInput::of(engine).mouseButton0Held = held;
        PointerInput::of(engine).mouseButton0Up = up;
        engine.step(0.02);
    }
    // A press frame has the button both down and held, while in a release frame it is neither,
    // with up alone set.
    void press(float x, float y, bool touch = true) { frame(x, y, true, true, false, touch); }
    void hold(float x, float y, bool touch = true) { frame(x, y, false, true, false, touch); }
    void release(float x, float y, bool touch = true) { frame(x, y, false, false, true, touch); }
    void idle(float x, float y, bool touch = true) { frame(x, y, false, false, false, touch); }

    ZqMapInputController& controller() {
        auto& c = GameObject::create("input").addComponent<ZqMapInputController>();
        using P = ZqMapInputController::PointCallback;
        using D = ZqMapInputController::DownCallback;
        c.BindMouseAction(
            P::from([this](float dx, float dy) { calls.push_back("drag " + num(dx) + " " + num(dy)); }),
            P::from([this](float x, float y) { calls.push_back("click " + num(x) + " " + num(y)); }),
            D::from([this](float x, float y, int i) {
                calls.push_back("down " + num(x) + " " + num(y) + " " + std::to_string(i));
            }),
            P::from([this](float x, float y) { calls.push_back("up " + num(x) + " " + num(y)); }));
        return c;
    }
    static std::string num(float v) {
        char b[32];
        // The %g form drops trailing zeros, so 500 prints as "500" and 500.3f as "500.3", which
        // keeps the expected strings short.
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
};

using Calls = std::vector<std::string>;

TEST(MapInput, APressReportsTheIndexOfTheObjectUnderIt) {
    Map m;
    // The box is 2 units wide, so it covers the pixels from 400 to 600 on both axes and the press
    // at (500, 500) hits it; (800, 800) hits nothing and reports -1.
    m.box("12", {0, 0, 0});
    m.box("7x", {3, 0, 0});
    m.controller();
    m.press(800, 800);
    m.release(800, 800);
    m.press(500, 500);
    m.release(500, 500);
    m.press(800, 500);
    m.release(800, 500);
    EXPECT_EQ(m.calls,
              (Calls{"down 800 800 -1", "click 800 800", "up 800 800", "down 500 500 12", "click 500 500",
                     "up 500 500", "down 800 500 -1", "click 800 500", "up 800 500"}));
    EXPECT_TRUE(m.log.contains("the map object 7x is not named by a decimal integer; its index is -1"));
}

TEST(MapInput, ASmallMoveStillClicksAndALargerOneDrags) {
    Map m;
    auto& c = m.controller();
    m.press(500, 500);
    // A move of 0.3 pixels stays a click, while the 2 pixels further down count as a drag.
    m.hold(500.3f, 500);
    m.release(500.3f, 500);
    EXPECT_EQ(m.calls, (Calls{"down 500 500 -1", "click 500.3 500", "up 500.3 500"}));
    EXPECT_FALSE(c.IsDrag);

    m.calls.clear();
    m.press(500, 500);
    m.hold(502, 500);
    // Back at the starting point the drag still goes on: the move is reported from the last
    // position, and the release gives no click.
    m.hold(500, 500);
    m.release(500, 500);
    EXPECT_EQ(m.calls, (Calls{"down 500 500 -1", "drag 2 0", "drag -2 0", "up 500 500"}));
    EXPECT_FALSE(c.IsDrag);
}

TEST(MapInput, PressesOverTheUiAndFramesWithoutTouchesReportNothing) {
    Map m;
    m.controller();
    // Both (50, 50) and (80, 80) lie on the image over the lower left corner; since the press was
    // refused, the hold and release after it stay silent too.
    m.press(50, 50);
    m.hold(80, 80);
    m.release(80, 80);
    EXPECT_TRUE(m.calls.empty()) << "a press over the UI";
    m.press(500, 500, false);
    m.hold(520, 500, false);
    m.release(520, 500, false);
    EXPECT_TRUE(m.calls.empty()) << "a mouse without touches";

    // This press starts in the open, so the later frames belong to a drag already accepted. The
    // amounts are measured from frame to frame: 200 to 50 gives -150, then 50 to 40 gives -10.
    m.press(300, 300);
    m.hold(200, 200);
    m.hold(50, 50);
    m.hold(40, 40, false);
    m.release(40, 40, false);
    EXPECT_EQ(m.calls,
              (Calls{"down 300 300 -1", "drag -100 -100", "drag -150 -150", "drag -10 -10", "up 40 40"}))
        << "a drag under way goes on over the UI and without touches";
}

// Sets all seven events of a component to write their name and index into one shared list, so that
// events of several objects can be compared in order.
struct Recorder {
    std::vector<std::string>& out;
    void bind(ZqObjMouseEvent& e) {
        // The list, not this short-lived recorder, is what the events keep.
        auto rec = [&list = out](const char* what) {
            return ZqObjMouseEvent::IndexCallback::from(
                [&list, what](int i) { list.push_back(what + std::to_string(i)); });
        };
        e.Event_OnMouseDown = rec("down ");
        e.Event_OnMouseDrag = rec("drag ");
        e.Event_OnMouseEnter = rec("enter ");
        e.Event_OnMouseExit = rec("exit ");
        e.Event_OnMouseOver = rec("over ");
        e.Event_OnMouseUp = rec("up ");
        e.Event_OnMouseUpAsButton = rec("click ");
    }
};

TEST(ObjMouseEvent, ColliderCallbacksReachTheEventsWithTheIndex) {
    Map m;
    auto& tower = m.box("Tower12", {0, 0, 0}).addComponent<ZqObjMouseEvent>();
    auto& other = m.box("Hall", {3, 0, 0}).addComponent<ZqObjMouseEvent>();
    // The index here is the last digit of the name, so Tower12 gives 2, unlike the map controller
    // above, which reads the whole name 12 as a number.
    EXPECT_EQ(tower.Index, 2);
    EXPECT_EQ(other.Index, 0) << "a name not ending in a digit";
    Recorder{m.calls}.bind(tower);
    Recorder{m.calls}.bind(other);
    // Starts away from both boxes, so that moving to the tower in the next frame is seen as an
    // enter.
    m.idle(900, 900);
    m.idle(500, 500);
    m.press(500, 500);
    m.hold(510, 500);
    m.release(510, 500);
    // Frame by frame: enter and over, over and down, over and drag, over with up and click. Over
    // comes before the button's event in each of them.
    EXPECT_EQ(m.calls, (Calls{"enter 2", "over 2", "over 2", "down 2", "over 2", "drag 2", "over 2", "up 2",
                              "click 2"}));

    m.calls.clear();
    m.press(500, 500);
    m.hold(800, 500);
    m.release(800, 500);
    // Enter, exit and over follow the pointer, but drag and up stay with the object that was
    // pressed, so the tower gets them while the pointer is on the hall.
    EXPECT_EQ(m.calls, (Calls{"over 2", "down 2", "exit 2", "enter 0", "over 0", "drag 2", "over 0", "up 2"}))
        << "released over another object: no click";

    m.calls.clear();
    // The pointer jumps from the hall to the tower here, yet without a touch not even an exit or
    // an enter is sent.
    m.idle(500, 500, false);
    m.press(500, 500, false);
    m.release(500, 500, false);
    EXPECT_TRUE(m.calls.empty()) << "no touch: no event";
}

TEST(ObjMouseEvent, PressesOverTheUiReachNoEvent) {
    Map m;
    // World position -4.5 is pixel 500 - 450 = 50, which puts the box right under the UI image.
    auto& low = m.box("Rock5", {-4.5f, -4.5f, 0}).addComponent<ZqObjMouseEvent>();
    Recorder{m.calls}.bind(low);
    m.press(50, 50);
    m.release(50, 50);
    EXPECT_TRUE(m.calls.empty());
    // A new name alone is not asserted to change the index; calling Start again reads it afresh.
    low.gameObject().setName("Rock9");
    low.Start();
    EXPECT_EQ(low.Index, 9);
}

TEST(ManorCamera, TimingValuesStartAtTheirDefaults) {
    // No UI is needed here, but the fixture still supplies the engine and the clean singletons
    // that a component is created in.
    Map m(false);
    auto& c = GameObject::create("cam").addComponent<ZqManorCameraCtrl>();
    EXPECT_FLOAT_EQ(c.cameraFocusOnTime, 0.2f);
    EXPECT_FLOAT_EQ(c.cameraHoverTime, 0.2f);
    EXPECT_FLOAT_EQ(c.cameraFocusOffTime, 0.2f);
    EXPECT_FLOAT_EQ(c.buildingNameShowTime, 0.2f);
    EXPECT_FLOAT_EQ(c.cameraFocusOnSpeed, 1);
}

} // namespace
} // namespace zq
