/*
 * Collects the layout groups below a root by one depth-first walk and keeps the list per root
 * rectangle until the engine's structure version moves. Each group carries a node number, from
 * which the parent links lead up to the root, so activity can be checked along the way without
 * walking the tree again.
 */
#include "platform/ui/layout_group_index.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace zq {

namespace {
// Every object the layout pass may reach: below a rectangle, each child
// with a live rectangle of its own, whatever its activity.
void index(const GameObject& g, std::int32_t node, LayoutGroupIndex::List& out) {
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i)
        if (auto* lg = g.componentAt(i).as<LayoutGroup>(); lg && !lg->destroyed()) out.groups.push_back({lg, node});
    const Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.getChild(i).gameObject();
        if (child.destroyed() || !exactComponent<RectTransform>(child)) continue;
        out.nodes.push_back({&child, node});
        // The child was pushed just before, so its number is the last index; its groups and its
        // own children point at it.
        index(child, static_cast<std::int32_t>(out.nodes.size()) - 1, out);
    }
}
} // namespace

LayoutGroupIndex::LayoutGroupIndex(Engine& engine) : engine_(engine) {}

const LayoutGroupIndex::List& LayoutGroupIndex::under(const RectTransform& root) {
    // A moved version drops the lists of all roots at once, and references returned earlier die
    // with them.
    if (structure_ != engine_.structureVersion()) {
        lists_.clear();
        structure_ = engine_.structureVersion();
    }
    auto [it, made] = lists_.try_emplace(&root);
    // The walk runs only for a root not asked for since the last clear.
    if (made) index(root.gameObject(), -1, it->second);
    return it->second;
}

} // namespace zq
