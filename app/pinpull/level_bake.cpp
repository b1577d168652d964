/*
 * Completes a level template's JSON by writing out, as node paths, the references an author may
 * leave blank. The work runs on a copy: the battle checks come first, then one walk in tree order
 * fills the blanks and collects key pins, and the copy replaces the input only at the end, so a
 * throw leaves the level as it was. Paths start below the root, whose own name is not part of
 * them. When loadListStick is already set, the pin list is left alone.
 */
#include "app/pinpull/level_bake.h"

#include "app/pinpull/template_json.h"
#include "minigame/play/map_level_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

namespace zq::app {

using namespace template_json;

void LevelBake::bake(json& level, std::vector<std::string>& done) {
    if (!level.is_object()) throw std::runtime_error("the template is not an object");
    json baked = level;
    json* root = component(baked, "MapLevelManager");
    if (!root) throw std::runtime_error("the template's root has no MapLevelManager: not a level");
    if (root->value("hasBattleEvent", false))
        for (std::string_view path : {minigame::MapLevelManager::kChestPath, minigame::MapLevelManager::kBattleEnemyPath,
                                      minigame::MapLevelManager::kFogPath, minigame::MapLevelManager::kBattleZonePath})
            if (!find(baked, path)) throw std::runtime_error("a battle level needs the child " + std::string(path));
    // The skeleton is looked up relative to the enemy node, not the root. The loop above has
    // already refused a battle level without the enemy, so the null test serves templates whose
    // hasBattleEvent is unset.
    if (const json* enemy = find(baked, minigame::MapLevelManager::kBattleEnemyPath);
        enemy && root->value("hasBattleEvent", false) && !find(*enemy, "SkeletonAnimation"))
        throw std::runtime_error("a battle level needs the child " +
                                 std::string(minigame::MapLevelManager::kBattleEnemyPath) + "/SkeletonAnimation");

    const bool gather = !root->value("loadListStick", false);
    // Authored entries stay in front in their own order, and entries that are not strings are
    // dropped.
    std::vector<std::string> keys;
    if (gather && root->contains("lstAllStick") && (*root)["lstAllStick"].is_array())
        for (const json& p : (*root)["lstAllStick"])
            if (p.is_string()) keys.push_back(p.get<std::string>());
    const std::size_t listed = keys.size();
    // Tree order: a node's own components, then each child's subtree in sibling order.
    std::function<void(json&, const std::string&)> visit = [&](json& node, const std::string& path) {
        if (json* pin = component(node, "StickBarrier")) {
            if (empty(*pin, "_rig2D") && component(node, "Rigidbody2D")) {
                (*pin)["_rig2D"] = path;
                done.push_back("pin \"" + path + "\": _rig2D from its own node");
            }
            if (gather && pin->value("key", false) && std::find(keys.begin(), keys.end(), path) == keys.end()) {
                // The list stores paths, not nodes. If looking this path up gives another node,
                // the stored entry would lead to the wrong pin, so the template is refused.
                if (find(baked, path) != &node)
                    throw std::runtime_error("key pin \"" + path + "\": a sibling before it has its name");
                keys.push_back(path);
            }
        }
        for (const char* kind : {"Unit", "WaterCollison", "LavaController", "GasController", "Gems"})
            if (json* unit = component(node, kind)) {
                if (empty(*unit, "rid") && component(node, "Rigidbody2D")) {
                    (*unit)["rid"] = path;
                    done.push_back("particle \"" + path + "\": rid from its own node");
                }
                if (empty(*unit, "sp") && component(node, "SpriteRenderer")) {
                    (*unit)["sp"] = path;
                    done.push_back("particle \"" + path + "\": sp from its own node");
                }
            }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (json& c : *it) visit(c, path.empty() ? nameOf(c) : path + "/" + nameOf(c));
    };
    visit(baked, "");
    if (gather) {
        root = component(baked, "MapLevelManager");
        (*root)["lstAllStick"] = keys;
        (*root)["loadListStick"] = true;
        // keys only grows after listed was taken, so the unsigned difference cannot wrap: two
        // authored entries and three new pins give 3 gathered, 5 listed.
        done.push_back("key pins: " + std::to_string(keys.size() - listed) + " gathered, " +
                       std::to_string(keys.size()) + " listed");
    }
    level = std::move(baked);
}

} // namespace zq::app
