#include "devtools/tools/dev_input_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/on_screen_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

TEST(DevInputScriptTest, ParsesEachKindAndSkipsCommentsAndBlankLines) {
    std::string error;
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
    std::string error;
    auto s = DevInputScript::Parse("2 press b\n4 tap 50 25\n", error);
    ASSERT_TRUE(s) << error;
    s->attach(engine);
    engine.step(0.02);
    EXPECT_TRUE(b.pressed.empty());
    engine.step(0.02);
    EXPECT_EQ(b.pressed, std::vector<std::string>{"b"});
    engine.step(0.02);
    engine.step(0.02);
    EXPECT_EQ(b.pressed, (std::vector<std::string>{"b", "a"}));
    s->detach();
}

} // namespace
} // namespace zq
