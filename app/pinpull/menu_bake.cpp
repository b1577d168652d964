/*
 * Completes a menu template's JSON: castle panels get the node paths of their pieces, achievement
 * and skin shop panels a path to their own animator. visit walks a copy and hands castle panels to
 * gatherCastle, which looks paths up in that same copy. The template and the caller's step list
 * are written only once the walk has ended without a throw.
 */
#include "app/pinpull/menu_bake.h"

#include "app/pinpull/template_json.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace zq::app {

using namespace template_json;

namespace {

void gatherCastle(json& panel, const json& root, const std::string& path, std::vector<std::string>& done) {
    // A panel already marked is left as it is, and no step is reported for it.
    if (panel.value("load", false)) return;
    std::vector<std::string> pieces;
    if (auto it = panel.find("castle"); it != panel.end() && it->is_array())
        for (const json& p : *it)
            if (p.is_string()) pieces.push_back(p.get<std::string>());
    const std::size_t listed = pieces.size();
    if (!empty(panel, "BG")) {
        if (!panel["BG"].is_string()) throw std::runtime_error("castle panel \"" + path + "\": BG is not a node path");
        const std::string bgPath = panel["BG"].get<std::string>();
        const json* bg = find(root, bgPath);
        if (!bg) throw std::runtime_error("castle panel \"" + path + "\": no node " + bgPath + " for BG");
        if (auto it = bg->find("children"); it != bg->end() && it->is_array())
            for (const json& child : *it) {
                // Only direct children of BG count; an image deeper down is passed over.
                if (!component(child, "Image")) continue;
                const std::string piecePath = bgPath.empty() ? nameOf(child) : bgPath + "/" + nameOf(child);
                if (find(root, piecePath) != &child)
                    throw std::runtime_error("castle piece \"" + piecePath + "\": a sibling before it has its name");
                // Authored pieces keep their places in front: with A and B listed and B and C
                // found, the list becomes A, B, C.
                if (std::find(pieces.begin(), pieces.end(), piecePath) == pieces.end()) pieces.push_back(piecePath);
            }
    }
    // Reached without a BG too: the panel then keeps its listed pieces and is still marked, with 0
    // gathered.
    panel["castle"] = pieces;
    panel["load"] = true;
    done.push_back("castle panel \"" + path + "\": " + std::to_string(pieces.size() - listed) + " pieces gathered, " +
                   std::to_string(pieces.size()) + " listed");
}

} // namespace

bool MenuBake::bake(json& menu, std::vector<std::string>& done) {
    if (!menu.is_object()) return false;
    json baked = menu;
    std::vector<std::string> steps;
    bool found = false;
    std::function<void(json&, const std::string&)> visit = [&](json& node, const std::string& path) {
        if (json* castle = component(node, "CastlePanel")) {
            // Set even when the panel needs no work, so a finished menu still returns true and the
            // caller does not go on to treat it as a level.
            found = true;
            gatherCastle(*castle, baked, path, steps);
        }
        for (const char* kind : {"AchievmentPanel", "SkinShopManager"})
            if (json* panel = component(node, kind)) {
                found = true;
                if (empty(*panel, "anim") && component(node, "Animator")) {
                    (*panel)["anim"] = path;
                    steps.push_back(std::string(kind) + " \"" + path + "\": anim from its own node");
                }
            }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (json& c : *it) visit(c, path.empty() ? nameOf(c) : path + "/" + nameOf(c));
    };
    visit(baked, "");
    if (!found) return false;
    menu = std::move(baked);
    done.insert(done.end(), steps.begin(), steps.end());
    return true;
}

} // namespace zq::app
