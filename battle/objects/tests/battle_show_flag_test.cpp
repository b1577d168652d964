/*
 * Checks that the battle flag starts false, follows each value set and falls back to false on a
 * singleton reset, which also shields the test from state left earlier.
 */
#include "battle/objects/battle_show_flag.h"
#include "core/common/singleton_registry.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(BattleShowFlag, FalseAtStartSetByTheBattleAndForgottenByTheReset) {
    resetSingletons();
    EXPECT_FALSE(BattleShowFlag::OnGameBattle());
    BattleShowFlag::SetOnGameBattle(true);
    EXPECT_TRUE(BattleShowFlag::OnGameBattle());
    resetSingletons();
    EXPECT_FALSE(BattleShowFlag::OnGameBattle());
    BattleShowFlag::SetOnGameBattle(true);
    BattleShowFlag::SetOnGameBattle(false);
    EXPECT_FALSE(BattleShowFlag::OnGameBattle());
}

} // namespace
} // namespace zq
