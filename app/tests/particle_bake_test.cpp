#include "app/pinpull/particle_bake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq::app {
namespace {

using json = nlohmann::ordered_json;

// The particle templates of the tests, by address.
ParticleBake::TemplateSource templates() {
    static const std::map<std::string, json> byAddress = {
        {"Matter/gem", json::parse(R"({"name": "gem", "dependencies": ["Pics/gems"], "components": [
            {"type": "Rigidbody2D"}, {"type": "SpriteRenderer"},
            {"type": "Gems", "_spawnType": "GEMS", "rid": "", "sp": "", "effect": "glint",
             "spriteGem": ["Pics/gems[a]", "Pics/gems[b]", "Pics/gems[c]"]}],
          "children": [{"name": "glint", "active": false},
                       {"name": "hit", "components": [{"type": "ChildUnit", "myUnit": ""}]}]})")},
        {"Matter/gas", json::parse(R"({"name": "gas", "components": [{"type": "Rigidbody2D", "gravityScale": 1},
            {"type": "GasController", "_spawnType": "GAS", "rid": "", "isGravity": true}]})")},
    };
    return [](const std::string& address) -> std::optional<json> {
        auto it = byAddress.find(address);
        if (it == byAddress.end()) return std::nullopt;
        return it->second;
    };
}

json level() {
    return json::parse(R"({"name": "level", "components": [{"type": "MapLevelManager"}], "children": [
        {"name": "Gems", "components": [{"type": "SpawnObject", "_spawnType": "GEMS", "totalGems": 4,
           "gInstantiate": "Matter/gem", "gGems": ["Gems/old"]}],
         "children": [{"name": "old"}]},
        {"name": "Gas", "components": [{"type": "SpawnObject", "_spawnType": "GAS", "totalGems": 3,
           "gInstantiate": "Matter/gas"}]},
        {"name": "Done", "components": [{"type": "SpawnObject", "totalGems": 5, "gInstantiate": "Matter/gem",
           "loadObjectChild": true}]}]})");
}

// A spawner is filled up to its count with copies of its template placed
// about its origin, their references pointing at themselves in the level,
// a gem given one of its pictures, and the copies listed after those
// there; a filled spawner is left as it is.
TEST(ParticleBake, FillsEachSpawnerUpToItsCountWithPlacedCopies) {
    json l = level();
    std::vector<std::string> done;
    ParticleBake::bake(l, templates(), 1, done);
    const json& gems = l["children"][0];
    ASSERT_EQ(gems["children"].size(), 4u);
    EXPECT_EQ(gems["components"][0]["gGems"],
              (json{"Gems/old", "Gems/gem (1)", "Gems/gem (2)", "Gems/gem (3)"}));
    EXPECT_TRUE(gems["components"][0]["loadObjectChild"].get<bool>());
    for (int i = 1; i <= 3; ++i) {
        const json& g = gems["children"][static_cast<std::size_t>(i)];
        EXPECT_EQ(g["name"], "gem (" + std::to_string(i) + ")");
        EXPECT_FALSE(g.contains("dependencies"));
        for (int k = 0; k < 2; ++k) EXPECT_LE(std::abs(g["position"][static_cast<std::size_t>(k)].get<float>()), 0.2f);
        const json& unit = g["components"][2];
        const std::string at = "Gems/gem (" + std::to_string(i) + ")";
        EXPECT_EQ(unit["rid"], at);
        EXPECT_EQ(unit["effect"], at + "/glint");
        EXPECT_EQ(g["children"][1]["components"][0]["myUnit"], at);
        const int pick = unit["randomDisplayEffect"].get<int>();
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        EXPECT_EQ(g["components"][1]["sprite"], unit["spriteGem"][static_cast<std::size_t>(pick)]);
    }
    EXPECT_FALSE(l["children"][2].contains("children")) << "loaded already";
    EXPECT_EQ(done.size(), 2u);
}

// Gas: every even particle loses its float and falls slowly, the others
// float; sizes and drift speeds fall in their ranges.
TEST(ParticleBake, GasParticlesGetTheirSizeDriftAndGravity) {
    json l = level();
    std::vector<std::string> done;
    ParticleBake::bake(l, templates(), 1, done);
    const json& gas = l["children"][1]["children"];
    ASSERT_EQ(gas.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const json& unit = gas[i]["components"][1];
        EXPECT_EQ(unit["isGravity"].get<bool>(), i % 2 == 1) << i;
        EXPECT_FLOAT_EQ(gas[i]["components"][0]["gravityScale"].get<float>(), i % 2 == 1 ? 0.0f : 0.1f) << i;
        const float size = unit["ranGas"].get<float>();
        EXPECT_GE(size, 0.5f);
        EXPECT_LE(size, 1.0f);
        EXPECT_FLOAT_EQ(gas[i]["scale"][0].get<float>(), size);
        EXPECT_GE(unit["speedMove"].get<float>(), 1.0f);
        EXPECT_LE(unit["speedMove"].get<float>(), 1.5f);
    }
}

// The same seed makes the same particles; a second bake changes nothing; a
// missing template refuses the level, which stays as it was.
TEST(ParticleBake, RepeatsWithItsSeedAndRefusesAMissingTemplate) {
    json a = level(), b = level();
    std::vector<std::string> done;
    ParticleBake::bake(a, templates(), 1, done);
    ParticleBake::bake(b, templates(), 1, done);
    EXPECT_EQ(a, b);
    json c = level();
    ParticleBake::bake(c, templates(), 2, done);
    EXPECT_NE(a, c) << "another seed, other draws";
    const json once = a;
    ParticleBake::bake(a, templates(), 1, done);
    EXPECT_EQ(a, once);
    json bad = json::parse(R"({"name": "l", "children": [{"name": "S", "components": [
        {"type": "SpawnObject", "totalGems": 2, "gInstantiate": "Matter/none"}]}]})");
    const json before = bad;
    EXPECT_THROW(ParticleBake::bake(bad, templates(), 1, done), std::runtime_error);
    EXPECT_EQ(bad, before);
}

} // namespace
} // namespace zq::app
