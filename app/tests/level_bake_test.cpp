/*
 * Feeds small level templates, written as JSON, to the level bake and checks what it fills in and
 * what it refuses. The bake edits the template in place and appends a note of its work to a list
 * of strings, so the tests look at both. A refusal is an exception, and each refused battle level
 * and the twin pins are compared with a copy taken beforehand to show that nothing was half
 * written.
 */
#include "app/pinpull/level_bake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

using json = nlohmann::ordered_json;

// Key pins are gathered in tree order (a node, then each child's subtree),
// after those listed already; a plain pin is left out. Empty bodies and
// pictures come from the node itself; filled ones stay.
TEST(LevelBake, GathersKeyPinsInTreeOrderAndFillsEmptyFields) {
    // Paths start below the root, so its own name, level_09, appears in none of them. B is listed
    // from the start and points at another node's body, which lets the test tell kept values from
    // filled ones.
    json level = json::parse(R"({"name": "level_09", "components": [
        {"type": "MapLevelManager", "lstAllStick": ["Pins/B"]}],
      "children": [
        {"name": "Pins", "children": [
          {"name": "A", "components": [{"type": "Rigidbody2D"}, {"type": "StickBarrier", "key": true}],
           "children": [{"name": "Inner", "components": [{"type": "StickBarrier", "key": true}]}]},
          {"name": "B", "components": [{"type": "StickBarrier", "key": true, "_rig2D": "Pins/A"}]},
          {"name": "Plain", "components": [{"type": "StickBarrier"}]}]},
        {"name": "Z", "components": [{"type": "StickBarrier", "key": true}]},
        {"name": "Gem", "components": [{"type": "Rigidbody2D"}, {"type": "SpriteRenderer"}, {"type": "Gems"}]},
        {"name": "Lava", "components": [{"type": "LavaController", "rid": null}]}]})");
    std::vector<std::string> done;
    LevelBake::bake(level, done);
    const json& root = level["components"][0];
    // The walk meets A, Inner, B and Z. B is listed already and keeps its first place, so A, Inner
    // and Z follow it; Plain has no key flag and stays out.
    EXPECT_EQ(root["lstAllStick"], json::parse(R"(["Pins/B", "Pins/A", "Pins/A/Inner", "Z"])"));
    EXPECT_TRUE(root["loadListStick"]);
    const json& pins = level["children"][0]["children"];
    EXPECT_EQ(pins[0]["components"][1]["_rig2D"], "Pins/A");
    EXPECT_FALSE(pins[0]["children"][0]["components"][0].contains("_rig2D")) << "no body of its own";
    EXPECT_EQ(pins[1]["components"][0]["_rig2D"], "Pins/A") << "filled: kept";
    const json& gem = level["children"][2]["components"][2];
    EXPECT_EQ(gem["rid"], "Gem");
    EXPECT_EQ(gem["sp"], "Gem");
    // Lava's node has no Rigidbody2D to point at, so the null stays instead of becoming a path.
    EXPECT_TRUE(level["children"][3]["components"][0]["rid"].is_null()) << "no body: stays empty";
    ASSERT_FALSE(done.empty());
    // Three are new (A, Inner, Z) and four are listed with B. The summary is looked for at the
    // end, since notes of other work may come before it.
    EXPECT_EQ(done.back(), "key pins: 3 gathered, 4 listed");

    // Once gathered, the list is the template's: a second bake keeps it.
    level["children"].push_back(json::parse(R"({"name": "Late", "components": [{"type": "StickBarrier", "key": true}]})"));
    // The push_back may move the elements of the children array, so the references pins and gem
    // must not be used from here on. The list is copied here, so the second bake cannot change
    // what it is compared with.
    const json before = level["components"][0]["lstAllStick"];
    done.clear();
    LevelBake::bake(level, done);
    EXPECT_EQ(level["components"][0]["lstAllStick"], before);
    EXPECT_TRUE(done.empty());
}

// A battle level lacking one of its named children, a key pin that a path
// cannot name, or a template without a level root is refused unchanged.
TEST(LevelBake, RefusesWhatCannotPlayAndChangesNothing) {
    // Holds the four paths that a battle level needs: Chest, Enemy/SkeletonAnimation and
    // Open_gebulin under Diamonds, and BattleEvent under Lava.
    const std::string battle = R"({"name": "b", "components": [{"type": "MapLevelManager", "hasBattleEvent": true}],
      "children": [{"name": "AllContent", "children": [
        {"name": "Diamonds", "children": [{"name": "Chest"}, {"name": "Enemy", "children": [{"name": "SkeletonAnimation"}]},
                                         {"name": "Open_gebulin"}]},
        {"name": "Lava", "children": [{"name": "BattleEvent"}]}]}]})";
    std::vector<std::string> done;
    json whole = json::parse(battle);
    // The unedited text must bake first; otherwise a refusal below could come from something other
    // than the one edit of its case.
    EXPECT_NO_THROW(LevelBake::bake(whole, done));
    struct Case {
        std::string from, to, reason;
    };
    // Each case cuts out or renames one needed child. The cuts take the neighbouring comma with
    // them, so the text stays valid JSON and the refusal comes from the bake, not from the parser.
    for (const Case& c : {Case{R"({"name": "Chest"}, )", "", "AllContent/Diamonds/Chest"},
                          Case{R"({"name": "Open_gebulin"})", R"({"name": "Fog"})", "AllContent/Diamonds/Open_gebulin"},
                          Case{R"({"name": "BattleEvent"})", R"({"name": "Zone"})", "AllContent/Lava/BattleEvent"},
                          Case{R"(, "children": [{"name": "SkeletonAnimation"}])", "",
                               "AllContent/Diamonds/Enemy/SkeletonAnimation"}}) {
        std::string text = battle;
        const std::size_t at = text.find(c.from);
        // Stops the test with the missing fragment if the battle text and a case drift apart;
        // replace() at npos would throw out_of_range instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        json level = json::parse(text);
        const json before = level;
        // Caught by hand rather than with EXPECT_THROW, because the message must name the exact
        // path that is lacking.
        try {
            LevelBake::bake(level, done);
            ADD_FAILURE() << "not refused: " << c.reason;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "a battle level needs the child " + c.reason);
        }
        EXPECT_EQ(level, before);
    }

    // Both nodes have the path "Pin", so a list entry for the second, the key one, could not tell
    // them apart.
    json twins = json::parse(R"({"name": "t", "components": [{"type": "MapLevelManager"}], "children": [
        {"name": "Pin", "components": [{"type": "StickBarrier"}]},
        {"name": "Pin", "components": [{"type": "StickBarrier", "key": true}]}]})");
    const json before = twins;
    EXPECT_THROW(LevelBake::bake(twins, done), std::runtime_error);
    EXPECT_EQ(twins, before);
    // There is no MapLevelManager on the root, so there is nowhere to keep a list.
    json notLevel = json::parse(R"({"name": "x", "children": []})");
    EXPECT_THROW(LevelBake::bake(notLevel, done), std::runtime_error);
}

} // namespace
} // namespace zq::app
