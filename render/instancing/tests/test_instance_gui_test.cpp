#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/immediate_gui.h"
#include "render/instancing/test_instance.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The toggle draws its "show" button every frame; a click on it by label
// flips show, the next frame's record holds the button again.
TEST(TestInstanceGui, TheShowButtonIsDrawnEachFrameAndAClickTogglesShow) {
    resetSingletons();
    {
        Engine engine;
        auto& t = GameObject::create("t").addComponent<TestInstance>();
        engine.step(0.02);
        auto& gui = ImmediateGui::of(engine);
        ASSERT_EQ(gui.buttons().size(), 1u);
        const auto& b = gui.buttons()[0];
        EXPECT_EQ(b.label, "show");
        EXPECT_EQ(b.rect, t.buttonRect());
        EXPECT_EQ(b.fontSize, 30);
        EXPECT_EQ(b.textColor, (Color{1, 0, 0, 1}));
        gui.click("show");
        engine.step(0.02);
        EXPECT_FALSE(t.show);
        EXPECT_EQ(gui.buttons().size(), 1u) << "the last frame's record was cleared";
        engine.step(0.02);
        EXPECT_FALSE(t.show) << "one click, one toggle";
        gui.click("show");
        engine.step(0.02);
        EXPECT_TRUE(t.show);
        gui.click("other");
        engine.step(0.02);
        EXPECT_TRUE(t.show) << "a click on another label";
    }
    resetSingletons();
}

} // namespace
} // namespace zq
