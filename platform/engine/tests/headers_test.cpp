/*
 * Checks that a component type's hook mask is 0 when it overrides no callback and kHookUpdate when
 * it overrides only update.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <gtest/gtest.h>

namespace {
struct Plain : zq::Component {};
struct Updating : zq::Component {
    void update() override {}
};
} // namespace

TEST(EngineHeaders, HookMaskSeesOnlyOverrides) {
    EXPECT_EQ(zq::detail::hooksOf<Plain>(), 0);
    EXPECT_EQ(zq::detail::hooksOf<Updating>(), zq::kHookUpdate);
}
