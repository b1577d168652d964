/*
 * The tests parse small input scripts and play them on an engine, one step per frame, with frames
 * counted from 1. Two of them check parsing alone. The others attach the parsed script through
 * playing and look at what it causes in three places: the on-screen GUI's buttons, the touch
 * device as a component's update sees it, and the UI's click and drag handlers. Script positions
 * count y from the top of the screen while the device counts it from the bottom, so expected
 * heights are 1920 minus the scripted ones.
 */
#include "devtools/tools/dev_input_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/gui/touch_input.h"
#include "platform/ui/button.h"
#include "platform/ui/tests/pointer_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

TEST(DevInputScriptTest, ParsesEachKindAndSkipsCommentsAndBlankLines) {
    std::string error;
    // The text mixes a comment, an empty line and one Windows line ending. The label check below
    // fails if the carriage return is kept as part of the label.
    auto s = DevInputScript::Parse("# frame action\n\n3 press 上一个场景\r\n4 tap 10 20\n5 drag 0 0 5 5\n"
                                   "6 spread 30\n7 wheel -1\n",
                                   error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->actions().size(), 5u);
    EXPECT_EQ(s->actions()[0].label, "上一个场景");
    EXPECT_EQ(s->actions()[1].numbers, (std::vector<float>{10, 20}));
    EXPECT_EQ(s->actions()[2].numbers.size(), 4u);
    EXPECT_EQ(s->actions()[4].frame, 7);
}

TEST(DevInputScriptTest, ABadLineIsNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"x press a", "line 1 \"x press a\": must start with a frame number from 1"},
                          Case{"1 press", "line 1 \"1 press\": press needs a label"},
                          Case{"\n2 tap 1", "line 2 \"2 tap 1\": tap needs 2 numbers"},
                          Case{"2 tap 1 2 3", "line 1 \"2 tap 1 2 3\": more than 2 numbers"},
                          Case{"2 hop", "line 1 \"2 hop\": unknown action hop (press, tap, drag, spread or wheel)"},
                          Case{"0 press a", "line 1 \"0 press a\": must start with a frame number from 1"}}) {
        std::string error;
        EXPECT_FALSE(DevInputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The script of the text, playing on the engine until it goes; null when the text does not parse.
std::unique_ptr<DevInputScript> playing(Engine& engine, const char* text) {
    std::string error;
    auto s = DevInputScript::Parse(text, error);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the null result stops the caller at its own ASSERT_TRUE.
    EXPECT_TRUE(s) << error;
    if (!s) return nullptr;
    // The script is copied to the heap before it is attached, because the parsed local one ends
    // with this function. The caller has to keep the returned pointer for as long as it steps the
    // engine.
    auto script = std::make_unique<DevInputScript>(*s);
    script->attach(engine);
    return script;
}

// Notes each press in the GUI pass that reports it. Button a covers y from 0 to 50 and b from 100
// to 150, so a tap at (50, 25) falls in the middle of a.
struct Buttons : GuiBehaviour {
    std::vector<std::string> pressed;
    void onGui() override {
        auto& gui = OnScreenGui::current();
        if (gui.Button({0, 0, 100, 50}, "a")) pressed.push_back("a");
        if (gui.Button({0, 100, 100, 50}, "b")) pressed.push_back("b");
    }
};

TEST(DevInputScriptTest, PressesAndTapsReachTheirFramesPasses) {
    Engine engine;
    auto& b = GameObject::create("b").addComponent<Buttons>();
    // Declared after the engine, the script is destroyed before it.
    const auto s = playing(engine, "2 press b\n4 tap 50 25\n");
    ASSERT_TRUE(s);
    // This is frame 1, one before the first action, so nothing may be pressed yet.
    engine.step(0.02);
    EXPECT_TRUE(b.pressed.empty());
    engine.step(0.02);
    EXPECT_EQ(b.pressed, std::vector<std::string>{"b"});
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_EQ(b.pressed, (std::vector<std::string>{"b", "a"}));
}

// What the device shows the updates of each frame.
struct Recorder : Component {
    // One frame's snapshot. The mouse position doubles as the position of the first finger, which
    // is what the gesture tests compare.
    struct Frame {
        int fingers;
        std::vector<TouchPhase> phases;
        Vector2 first;
        float wheel;
    };
    std::vector<Frame> frames;
    void update() override {
        TouchInput& in = TouchInput::current();
        Frame f{in.touchCount(), {}, in.mousePosition(), in.mouseScrollDelta()};
        for (const Touch& t : in.touches()) f.phases.push_back(t.phase);
        frames.push_back(f);
    }
};

TEST(DevInputScriptTest, GesturesReachTheDevice) {
    Engine engine; // 1080 x 1920
    auto& rec = GameObject::create("r").addComponent<Recorder>();
    const auto s = playing(engine, "2 drag 100 1820 500 1420\n9 spread 80\n9 wheel -2\n");
    ASSERT_TRUE(s);
    // The last frame looked at is the 15th, after both gestures have ended.
    for (int i = 0; i < 16; ++i) engine.step(0.02);
    ASSERT_EQ(rec.frames.size(), 16u);
    using P = TouchPhase;
    // Frame n is rec.frames[n - 1].
    EXPECT_EQ(rec.frames[0].fingers, 0);
    EXPECT_EQ(rec.frames[1].phases, std::vector<P>{P::Began});
    // The scripted start (100, 1820) arrives as (100, 100), since 1920 - 1820 = 100.
    EXPECT_EQ(rec.frames[1].first, (Vector2{100, 100}));
    EXPECT_EQ(rec.frames[2].phases, std::vector<P>{P::Moved});
    // The drag covers 400 pixels each way in four moves, so each adds 100: 200 in frame 3 up to
    // 500 in frame 6. The finger lifts in frame 7 and is gone in frame 8.
    EXPECT_EQ(rec.frames[2].first, (Vector2{200, 200}));
    EXPECT_EQ(rec.frames[5].first, (Vector2{500, 500}));
    EXPECT_EQ(rec.frames[6].phases, std::vector<P>{P::Ended});
    EXPECT_EQ(rec.frames[7].fingers, 0);
    // Two fingers 200 apart about the centre, 220, ..., 280 apart, lifted.
    EXPECT_EQ(rec.frames[8].phases, (std::vector<P>{P::Began, P::Began}));
    // The first finger starts 100 left of the centre, at 540 - 100 = 440. Each move widens the gap
    // by 80 / 4 = 20, which is 10 for each finger, so it reaches 430 in frame 10 and 400 in frame
    // 13.
    EXPECT_EQ(rec.frames[8].first, (Vector2{440, 960}));
    EXPECT_FLOAT_EQ(rec.frames[8].wheel, -2);
    // A wheel turn lasts for its own frame and does not carry over to the next.
    EXPECT_FLOAT_EQ(rec.frames[9].wheel, 0);
    EXPECT_EQ(rec.frames[9].phases, (std::vector<P>{P::Moved, P::Moved}));
    EXPECT_EQ(rec.frames[9].first, (Vector2{430, 960}));
    EXPECT_EQ(rec.frames[12].first, (Vector2{400, 960}));
    EXPECT_EQ(rec.frames[13].phases, (std::vector<P>{P::Ended, P::Ended}));
    EXPECT_EQ(rec.frames[14].fingers, 0);
}

// The UI's drag events, as the block under the finger receives them.
struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

TEST(DevInputScriptTest, TapsAndDragsReachTheUiEventSystem) {
    Engine engine; // 1080 x 1920
    // A 100 x 100 button at the lower left: (0..100, 1820..1920) counted from the top.
    GameObject& block = uitest::pointerBlock({100, 100});
    int clicks = 0;
    block.addComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& drags = block.addComponent<DragRecorder>();
    auto& rec = GameObject::create("r").addComponent<Recorder>();
    // The first tap hits the block at (50, 50) from the bottom, and the second misses it. The drag
    // starts on the block and ends at height 1920 - 1700 = 220, above its top edge at 100.
    const auto s = playing(engine, "2 tap 50 1870\n4 tap 500 500\n6 drag 50 1870 90 1700\n");
    ASSERT_TRUE(s);
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_EQ(clicks, 0) << "a tap clicks when its finger lifts, the frame after";
    ASSERT_EQ(rec.frames.size(), 2u);
    EXPECT_EQ(rec.frames[1].phases, std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(rec.frames[1].first, (Vector2{50, 50}));
    engine.step(0.02);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec.frames[2].phases, std::vector<TouchPhase>{TouchPhase::Ended});
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_EQ(clicks, 1) << "a tap beside the button does not click it";
    // Six steps lead through frame 11: the finger goes down in 6, moves in 7 to 10 and lifts in
    // 11.
    for (int i = 0; i < 6; ++i) engine.step(0.02);
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    // The first move passes the threshold; each of the four moves drags, and the release's own move once more.
    EXPECT_EQ(drags.events, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "drag", "end"}));
}

TEST(DevInputScriptTest, GesturesWithoutAnEventSystemReachTheDeviceAlone) {
    Engine engine;
    auto& rec = GameObject::create("r").addComponent<Recorder>();
    // No UI block is created here, so just the device can show the gestures: the finger goes down
    // in frame 1, lifts in frame 2, and the wheel turns in frame 3.
    const auto s = playing(engine, "1 tap 10 10\n3 wheel 1\n");
    ASSERT_TRUE(s);
    for (int i = 0; i < 4; ++i) engine.step(0.02);
    ASSERT_EQ(rec.frames.size(), 4u);
    EXPECT_EQ(rec.frames[0].fingers, 1);
    EXPECT_EQ(rec.frames[1].phases, std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_FLOAT_EQ(rec.frames[2].wheel, 1);
}

} // namespace
} // namespace zq
