/*
 * Covers two things: how the command line becomes run options, and how scripted clicks reach game
 * objects. Options are parsed in one call that throws on the first bad value. Clicks come from a
 * parsed input script, which is given a click function and then applied with the current time,
 * step by step; each due event fires once.
 */
#include "app/pinpull/object_click.h"
#include "app/pinpull/pinpull_options.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input_script.h"
#include "platform/engine/transform.h"
#include "platform/ui/event_interfaces.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

TEST(PinpullOptions, ReadsEachOptionAndRefusesBadValues) {
    const auto o = parsePinpullOptions({"--level", "3", "--seed", "7", "--fixed-step", "0.02", "--frames", "50",
                                        "--input", "win.json", "--persistent", "/tmp/p", "--battle-end", "1.5"});
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_DOUBLE_EQ(o.fixedStep, 0.02);
    EXPECT_EQ(o.frames, 50);
    EXPECT_EQ(o.input, "win.json");
    EXPECT_EQ(o.persistentDir, "/tmp/p");
    EXPECT_DOUBLE_EQ(o.battleEnd, 1.5);
    // A negative time stands for "not asked for", which is why the option itself refuses -1 below.
    EXPECT_LT(parsePinpullOptions({}).battleEnd, 0) << "no host's battle unless asked";
    // Covers values out of range, text that is no number, trailing letters (2s), nan and inf,
    // options with their value left off, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--level", "0"}, {"--level", "abc"}, {"--level"}, {"--fixed-step", "0"}, {"--fixed-step", "nan"},
        {"--frames", "-3"}, {"--battle-end", "-1"}, {"--battle-end", "inf"}, {"--battle-end", "2s"},
        {"--battle-end"}, {"--what"}};
    for (const auto& args : bad) EXPECT_THROW(parsePinpullOptions(args), std::invalid_argument) << args[0];
}

// Level 0 can stand for the menu because "--level 0" is refused: it comes up just when the option
// is left out.
TEST(PinpullOptions, WithoutALevelTheRunStartsInTheMenu) {
    EXPECT_EQ(parsePinpullOptions({}).level, 0);
    EXPECT_EQ(parsePinpullOptions({"--seed", "3"}).level, 0);
}

// Counts the clicks it receives, so a test can see which object was reached and how often.
struct Tapped : Component, IPointerClickHandler {
    int taps = 0;
    void OnPointerClick(PointerEventData&) override { ++taps; }
};

// A click at its time goes to the nearest click handler up from the object
// at that path; a path to nothing, or to a hidden object, clicks nothing and
// says so; a script given no clicker clicks nothing.
TEST(InputScript, AClickReachesTheObjectAtItsPath) {
    Engine engine;
    engine.scenes().createScene("main");
    LogCapture log;
    GameObject& canvas = GameObject::create("Canvas");
    auto& button = GameObject::create("BtnPlay", &canvas.transform()).addComponent<Tapped>();
    // The label has no handler of its own, so a click on it must climb to BtnPlay.
    GameObject::create("Label", &button.transform());
    GameObject& hidden = GameObject::create("Hidden", &canvas.transform());
    auto& hiddenTaps = hidden.addComponent<Tapped>();
    hidden.setActive(false);
    auto s = InputScript::parse(R"({"zq-input": 1, "events": [{"t": 0.2, "click": "Canvas/BtnPlay"},
        {"t": 0.4, "click": "Canvas/BtnPlay/Label"}, {"t": 0.4, "click": "Canvas/Hidden"},
        {"t": 0.4, "click": "Canvas/Nowhere"}]})");
    s.setClicker(&clickObject);
    ASSERT_EQ(s.events()[0].kind, InputScript::Event::Kind::Click);
    EXPECT_EQ(s.events()[0].path, "Canvas/BtnPlay");
    // Nothing is due at 0.1; the event at 0.2 fires when the time reaches it exactly.
    s.apply(engine, 0.1);
    EXPECT_EQ(button.taps, 0);
    s.apply(engine, 0.2);
    EXPECT_EQ(button.taps, 1);
    // Three events are due together. The label's click raises the button's count from 1 to 2, and
    // the other two each log an error, in script order.
    s.apply(engine, 0.4);
    EXPECT_EQ(button.taps, 2);
    EXPECT_EQ(hiddenTaps.taps, 0);
    EXPECT_TRUE(s.done());
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"input script: nothing to click at Canvas/Hidden",
                                                                      "input script: nothing to click at Canvas/Nowhere"}));
    auto bare = InputScript::parse(R"({"zq-input": 1, "events": [{"t": 0, "click": "Canvas/BtnPlay"}]})");
    bare.apply(engine, 0);
    // The count stays at 2, as this script was never given a click function.
    EXPECT_EQ(button.taps, 2);
}

} // namespace
} // namespace zq::app
