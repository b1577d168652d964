/*
 * Bakes small menu templates and checks the castle's piece list, the pop-ups' animators and the
 * refusals. The bake edits the JSON in place, notes what it did in a list, and returns whether the
 * template was a menu at all. A menu it cannot complete raises an exception instead, and must be
 * left as it was.
 */
#include "app/pinpull/menu_bake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

using json = nlohmann::ordered_json;

// The castle's pieces are BG's children with an image, in child order, after
// those listed; the empty pop-up players come from the panel's own node.
TEST(MenuBake, GathersTheCastleOnceAndFillsTheEmptyPlayers) {
    // The castle's three image pieces are P0, P1 and P2, with P2 listed beforehand; Frame has no
    // Image and is no piece. The other nodes cover an animator to fill in, one filled already, and
    // a panel without an Animator.
    json menu = json::parse(R"({"name": "MainMenu", "children": [
        {"name": "Castle", "components": [{"type": "CastlePanel", "BG": "Castle/BG", "castle": ["Castle/BG/P2"]}],
         "children": [{"name": "BG", "children": [
           {"name": "P0", "components": [{"type": "Image"}]}, {"name": "Frame"},
           {"name": "P1", "components": [{"type": "Image"}]}, {"name": "P2", "components": [{"type": "Image"}]}]}]},
        {"name": "Goals", "components": [{"type": "Animator"}, {"type": "AchievmentPanel"}]},
        {"name": "Shop", "components": [{"type": "Animator"}, {"type": "SkinShopManager", "anim": "Other"}]},
        {"name": "Plain", "components": [{"type": "SkinShopManager"}]}]})");
    std::vector<std::string> done;
    ASSERT_TRUE(MenuBake::bake(menu, done));
    const json& castle = menu["children"][0]["components"][0];
    // P2 keeps its first place and is not added twice, then P0 and P1 follow in child order: two
    // gathered, three listed.
    EXPECT_EQ(castle["castle"], json::parse(R"(["Castle/BG/P2", "Castle/BG/P0", "Castle/BG/P1"])"));
    EXPECT_TRUE(castle["load"]);
    EXPECT_EQ(menu["children"][1]["components"][1]["anim"], "Goals");
    EXPECT_EQ(menu["children"][2]["components"][1]["anim"], "Other") << "filled: kept";
    EXPECT_FALSE(menu["children"][3]["components"][0].contains("anim")) << "no player of its own";
    EXPECT_EQ(done, (std::vector<std::string>{"castle panel \"Castle\": 2 pieces gathered, 3 listed",
                                              "AchievmentPanel \"Goals\": anim from its own node"}));

    // Gathered once: a piece added later stays out, and nothing is done again.
    menu["children"][0]["children"][0]["children"].push_back(
        json::parse(R"({"name": "P3", "components": [{"type": "Image"}]})"));
    // Emptied so that the check below speaks of the second bake alone.
    done.clear();
    // The result is still true though nothing is left to do: it tells that this is a menu, not
    // that something changed.
    ASSERT_TRUE(MenuBake::bake(menu, done));
    EXPECT_EQ(menu["children"][0]["components"][0]["castle"].size(), 3u);
    EXPECT_TRUE(done.empty());
}

TEST(MenuBake, LeavesOtherTemplatesAndRefusesUnnamablePiecesUnchanged) {
    json level = json::parse(R"({"name": "level_01", "components": [{"type": "MapLevelManager"}]})");
    const json levelBefore = level;
    std::vector<std::string> done;
    // A level root has no menu panel, so false means "not mine" and is no error.
    EXPECT_FALSE(MenuBake::bake(level, done));
    EXPECT_EQ(level, levelBefore);

    // In the first text BG names no node. In the second, two image pieces share the path BG/P, so
    // a list of paths could not tell one from the other.
    for (const char* text : {
             R"({"name": "M", "components": [{"type": "CastlePanel", "BG": "Missing"}]})",
             R"({"name": "M", "components": [{"type": "CastlePanel", "BG": "BG"}], "children": [{"name": "BG", "children": [
                 {"name": "P", "components": [{"type": "Image"}]}, {"name": "P", "components": [{"type": "Image"}]}]}]})"}) {
        json menu = json::parse(text);
        const json before = menu;
        EXPECT_THROW(MenuBake::bake(menu, done), std::runtime_error) << text;
        EXPECT_EQ(menu, before);
    }
}

} // namespace
} // namespace zq::app
