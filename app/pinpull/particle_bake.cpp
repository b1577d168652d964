/*
 * Fills matter spawners with particles on a level's JSON. visit goes through a copy of the level;
 * at an unmarked spawner it fetches the particle template, then for each particle copies it,
 * dresses it with random draws, rebases its references and adds it to both the node's children and
 * gGems. References stay relative to the template until rebase runs, so dressing has to come
 * before it. The generator is shared by the whole walk, which makes the order of visits and draws
 * part of the result.
 */
#include "app/pinpull/particle_bake.h"

#include "app/pinpull/template_json.h"
#include "platform/base/random.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace zq::app {

using namespace template_json;

namespace {

// unitOf tries these in order, so a node with two of them is dressed as the earlier one; rebase
// goes through the whole list.
constexpr const char* kUnitKinds[] = {"Unit", "WaterCollison", "LavaController", "GasController", "Gems"};
// The node references of a particle's components, rewritten from the
// template's root to the copy's place in the level.
constexpr const char* kUnitRefs[] = {"sp", "rid", "colliderBegin", "stone", "check", "effect", "effect2"};

// Null when the node carries none of the kinds; such a copy is still placed and listed, only not
// dressed.
json* unitOf(json& node) {
    for (const char* kind : kUnitKinds)
        if (json* u = component(node, kind)) return u;
    return nullptr;
}

// The cast gives back only the write access the caller's root already has. Null when the path
// names no node.
json* nodeAt(json& root, const std::string& path) { return const_cast<json*>(find(root, path)); }

// Every node of the copy gets the same prefix, because references count from the copy's root and
// not from the node holding them. With at "Pot/Water (3)", an empty reference becomes "Pot/Water
// (3)" and "Glow" becomes "Pot/Water (3)/Glow". Run it once per copy: a second pass would add the
// prefix again.
void rebase(json& node, const std::string& at) {
    auto rewrite = [&](json& c, const char* key) {
        auto it = c.find(key);
        if (it == c.end() || !it->is_string()) return;
        const std::string rel = it->get<std::string>();
        *it = rel.empty() ? at : at + "/" + rel;
    };
    for (const char* kind : kUnitKinds)
        if (json* u = component(node, kind))
            for (const char* key : kUnitRefs) rewrite(*u, key);
    if (json* child = component(node, "ChildUnit")) rewrite(*child, "myUnit");
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (json& c : *it) rebase(c, at);
}

// Shows the node a particle field names (a template-relative path), when it has one.
void show(json& copy, const json& unit, const char* key) {
    auto it = unit.find(key);
    if (it == unit.end() || !it->is_string()) return;
    if (json* n = nodeAt(copy, it->get<std::string>())) (*n)["active"] = true;
}

} // namespace

void ParticleBake::bake(json& level, const TemplateSource& templates, std::uint32_t seed,
                        std::vector<std::string>& done) {
    json baked = level;
    Random random(seed);
    std::vector<std::string> steps;
    std::function<void(json&, const std::string&)> visit = [&](json& node, const std::string& path) {
        // Particles made here are done: only the authored children are visited.
        const auto kids = node.find("children");
        const std::size_t authored = kids != node.end() && kids->is_array() ? kids->size() : 0;
        json* spawner = component(node, "SpawnObject");
        // The node's fields stay in place while particles join its children.
        if (spawner && !spawner->value("loadObjectChild", false) && !node.contains("children")) {
            // ordered_json keeps an object's fields in a vector, so adding this key may move the
            // others; the spawner is therefore looked up again afterwards.
            node["children"] = json::array();
            spawner = component(node, "SpawnObject");
        }
        if (spawner && !spawner->value("loadObjectChild", false) && spawner->contains("gInstantiate") &&
            (*spawner)["gInstantiate"].is_string()) {
            const std::string address = (*spawner)["gInstantiate"].get<std::string>();
            const std::optional<json> source = templates(address);
            if (!source || !source->is_object())
                throw std::runtime_error("spawner \"" + path + "\": no particle template " + address);
            (*spawner)["loadObjectChild"] = true;
            // Taken after loadObjectChild is written: no field is added to the spawner past this
            // point, so the reference holds through the loop.
            json& list = (*spawner)["gGems"];
            if (!list.is_array()) list = json::array();
            const int total = spawner->value("totalGems", 0);
            const std::string kind = spawner->value("_spawnType", "WATER");
            int made = 0;
            // Entries already in gGems count towards the total: with 4 listed and totalGems 10,
            // copies (4) to (9) are made. A list already long enough gets none, yet the spawner is
            // still marked and reported.
            for (int i = static_cast<int>(list.size()); i < total; ++i) {
                json copy = *source;
                copy.erase("dependencies");
                const std::string name = nameOf(*source) + " (" + std::to_string(i) + ")";
                copy["name"] = name;
                // Draws go x, y, then those of the kind. Adding, dropping or swapping one changes
                // the particles that follow, in later spawners too.
                const float x = random.range(-0.2f, 0.2f);
                const float y = random.range(-0.2f, 0.2f);
                copy["position"] = {x, y, 0};
                json* unit = unitOf(copy);
                // The unit's own _spawnType wins over the spawner's, and WATER applies when
                // neither gives one.
                const std::string type = unit ? unit->value("_spawnType", kind) : kind;
                if (unit) {
                    const json fields = *unit;
                    if (type == "LAVA") {
                        // Both ends pass, so 0 to 20 are 21 values, not 20.
                        if (random.range(0, 100) <= 20) show(copy, fields, "effect2");
                    } else if (type == "GEMS" || type == "WATER") {
                        if (type == "GEMS" && unit->contains("spriteGem") && (*unit)["spriteGem"].is_array() &&
                            !(*unit)["spriteGem"].empty()) {
                            // The pick indexes spriteGem directly, so it relies on the integer
                            // range leaving out its upper bound. The index and the renderer's
                            // sprite are set from the same pick to keep them in step.
                            const int pick = random.range(0, static_cast<int>((*unit)["spriteGem"].size()));
                            (*unit)["randomDisplayEffect"] = pick;
                            if (fields.contains("sp") && fields["sp"].is_string())
                                if (json* at = nodeAt(copy, fields["sp"].get<std::string>()))
                                    if (json* sr = component(*at, "SpriteRenderer"))
                                        (*sr)["sprite"] = (*unit)["spriteGem"][static_cast<std::size_t>(pick)];
                        }
                        if (random.range(0, 100) <= 30) show(copy, fields, "effect");
                    } else if (type == "GAS") {
                        // Even copies lose the flag, odd ones keep the template's. floats is read
                        // after this: copy 4 gets gravityScale 0.1, while copy 5 gets 0 if the
                        // template sets isGravity and 0.1 if not.
                        if (i % 2 == 0) (*unit)["isGravity"] = false;
                        const float size = random.range(0.5f, 1.0f);
                        (*unit)["ranGas"] = size;
                        // One draw serves ranGas and all three axes, so the scale stays uniform.
                        copy["scale"] = {size, size, size};
                        const bool floats = unit->value("isGravity", false);
                        if (fields.contains("rid") && fields["rid"].is_string())
                            if (json* at = nodeAt(copy, fields["rid"].get<std::string>()))
                                if (json* body = component(*at, "Rigidbody2D")) (*body)["gravityScale"] = floats ? 0.0f : 0.1f;
                        (*unit)["speedMove"] = random.range(1.0f, 1.5f);
                    }
                }
                const std::string at = path.empty() ? name : path + "/" + name;
                rebase(copy, at);
                node["children"].push_back(std::move(copy));
                list.push_back(at);
                ++made;
            }
            steps.push_back("spawner \"" + path + "\": " + std::to_string(made) + " particles of " + address);
        }
        // Copies were appended after the authored children, so the first authored indices are
        // still theirs. Each child is fetched by index because the appends may have moved the
        // array.
        for (std::size_t k = 0; k < authored; ++k) {
            json& c = node["children"][k];
            visit(c, path.empty() ? nameOf(c) : path + "/" + nameOf(c));
        }
    };
    visit(baked, "");
    level = std::move(baked);
    done.insert(done.end(), steps.begin(), steps.end());
}

} // namespace zq::app
