/*
 * Pins the contents and order of the two tables that say which names each system needs. One table
 * sorts the systems into four groups, the other lists them flat, and the tests check that both
 * agree on sizes, boundary keys and the two long name lists. Order is part of the contract here,
 * so entries are checked by index.
 */
#include "resources/update/sys_funcs_update_order_cofig.h"

#include <gtest/gtest.h>

#include <set>

namespace zq {
namespace {

using T = SysFuncsUpdateOrderCofig;

// Keeps the table's order and any repeated key, which is what lets the caller find duplicates by
// comparing with a set.
std::vector<std::string> keysOf(const T::SystemTable& t) {
    std::vector<std::string> out;
    for (const auto& [k, names] : t) out.push_back(k);
    return out;
}

TEST(SysFuncsUpdateOrderCofig, GroupsAndSystemsInTheirOrder) {
    const auto& groups = T::subpackageTacticsConfig();
    ASSERT_EQ(groups.size(), 4u);
    // The sizes add up to 27 + 6 + 0 + 25 = 58, the length of the flat table. Group B has no
    // systems but must still be present in its place.
    const std::pair<const char*, std::size_t> sizes[] = {{"A1", 27}, {"A2", 6}, {"B", 0}, {"C", 25}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(groups[i].first, sizes[i].first);
        EXPECT_EQ(groups[i].second.size(), sizes[i].second) << sizes[i].first;
    }
    const auto a1 = keysOf(groups[0].second);
    EXPECT_EQ(std::vector<std::string>(a1.begin(), a1.begin() + 4),
              (std::vector<std::string>{"com0", "character", "lgn", "chap1"}));
    EXPECT_EQ(a1.back(), "com1");
    EXPECT_EQ(keysOf(groups[1].second), (std::vector<std::string>{"pub", "gay", "temp", "afb", "com2", "chap2"}));
    EXPECT_EQ(keysOf(groups[3].second).front(), "maze");
    EXPECT_EQ(keysOf(groups[3].second).back(), "chap10");

    const auto& sys = T::sysConfig();
    ASSERT_EQ(sys.size(), 58u);
    auto keys = keysOf(sys);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 58u) << "every key once";
    // The flat table follows the groups: A1 fills 0 to 26, A2 27 to 32 and C 33 to 57, so these
    // indexes are the edges of each group. Index 1 is "model" here but "character" in A1.
    EXPECT_EQ(keys[0], "com0");
    EXPECT_EQ(keys[1], "model");
    EXPECT_EQ(keys[2], "lgn");
    EXPECT_EQ(keys[26], "com1");
    EXPECT_EQ(keys[27], "pub");
    EXPECT_EQ(keys[33], "maze");
    EXPECT_EQ(keys[57], "chap10");
}

TEST(SysFuncsUpdateOrderCofig, EverySystemNeedsItsOwnNameButTwo) {
    const auto& sys = T::sysConfig();
    for (const auto& [key, names] : sys) {
        if (key == "com0") {
            // The size is asserted, not just expected, because front, back and index 17 below
            // would be out of range on a shorter list.
            ASSERT_EQ(names.size(), 20u);
            EXPECT_EQ(names.front(), "com0");
            EXPECT_EQ(names[17], "hum007");
            EXPECT_EQ(names.back(), "Character/an_empty_model_dont_delete_battle");
        } else if (key == "model") {
            ASSERT_EQ(names.size(), 15u);
            EXPECT_EQ(names.front(), "barbarian_009");
            EXPECT_EQ(names.back(), "human_007");
        } else {
            EXPECT_EQ(names, std::vector<std::string>{key});
        }
    }
    // The character list is the same under "character" in A1.
    const auto& a1 = T::subpackageTacticsConfig()[0].second;
    // Only the key differs at index 1. A name added to one of the two lists must be added to the
    // other as well.
    EXPECT_EQ(a1[1].first, "character");
    EXPECT_EQ(a1[1].second, sys[1].second);
    EXPECT_EQ(a1[0].second, sys[0].second);
}

} // namespace
} // namespace zq
