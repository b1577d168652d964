/*
 * Checks that an added TestInstance becomes the shared instance, that one Toggle leaves show
 * false, and that disabling the component clears the shared instance again.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "render/instancing/test_instance.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(TestInstanceButton, TogglesShowFromTheMiddleOfTheScreen) {
    Engine engine;
    auto& t = GameObject::create("t").addComponent<TestInstance>();
    EXPECT_EQ(TestInstance::instance(), &t);
    EXPECT_EQ(t.buttonRect(), (Rect{490, 960, 150, 150}));
    t.Toggle();
    EXPECT_FALSE(t.show);
    t.setEnabled(false);
    EXPECT_EQ(TestInstance::instance(), nullptr);
}

} // namespace
} // namespace zq
