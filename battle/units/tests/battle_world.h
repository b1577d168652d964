#pragma once
// The battle's surroundings as a test fixture (battle_stage.h).
#include "battle/units/tests/battle_stage.h"

#include <gtest/gtest.h>

namespace zq::test {

struct BattleWorld : ::testing::Test, BattleStage {
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

} // namespace zq::test
