/*
 * Measures the children of layout groups and places them in a row, a column or a grid.
 * RebuildLayouts finds the groups at and below a rectangle, through the engine's index or by
 * walking the objects, and calls SetLayout on the active ones. SetLayout gathers the children's
 * preferred sizes first and only then writes their rectangles. Preferred sizes come from below,
 * since a nested group measures its own children, while final sizes come from above, so a parent
 * has to be laid out before the groups inside it.
 */
#include "platform/ui/layout_group.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group_index.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zq {

namespace {

// rt is not null, as childrenOf leaves out children without a rectangle; preferred stays zero when
// sizes were not asked for.
struct Child {
    RectTransform* rt;
    Vector2 preferred;
};

// The active children with rectangles; with their preferred sizes unless
// `sizes` is false (a grid gives every cell the same size).
std::vector<Child> childrenOf(const Transform& t, bool sizes = true) {
    std::vector<Child> out;
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform& c = t.getChild(i);
        if (!c.gameObject().activeSelf()) continue;
        auto* rt = exactComponent<RectTransform>(c.gameObject());
        if (!rt) continue;
        if (!sizes) {
            out.push_back({rt, {}});
            continue;
        }
        // The current size is only the starting point. A graphic replaces each axis for which it
        // reports zero or more, and a nested layout group replaces both. A 50 by 20 child whose
        // graphic prefers a width of 80 and no height counts as 80 by 20.
        Vector2 pref = rt->rect().width >= 0 ? Vector2{rt->rect().width, rt->rect().height} : Vector2{};
        if (auto* g = c.gameObject().getComponent<Graphic>()) {
            if (g->preferredWidth() >= 0) pref.x = g->preferredWidth();
            if (g->preferredHeight() >= 0) pref.y = g->preferredHeight();
        }
        if (auto* lg = c.gameObject().getComponent<LayoutGroup>()) pref = lg->preferredSize();
        out.push_back({rt, pref});
    }
    return out;
}

} // namespace

// Padding is included in the result. For a grid the height depends on the current width, because
// that width decides the columns.
Vector2 LayoutGroup::preferredSize() const {
    auto kids = childrenOf(transform(), axis != LayoutAxis::Grid);
    float w = 0, h = 0;
    if (axis == LayoutAxis::Grid) {
        auto* rt = exactComponent<RectTransform>(gameObject());
        float inner = rt ? rt->rect().width - paddingLeft - paddingRight : cellSize.x;
        // n columns need n cells but only n - 1 gaps, so one gap is added before dividing: 320
        // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. At least one column remains,
        // which keeps the row division below from dividing by zero.
        int cols =
            std::max(1, static_cast<int>(std::floor((inner + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
        // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
        int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + cols - 1) / cols;
        w = cols * cellSize.x + (cols - 1) * gridSpacing.x;
        h = rows > 0 ? rows * cellSize.y + (rows - 1) * gridSpacing.y : 0;
    } else {
        bool horiz = axis == LayoutAxis::Horizontal;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // Lengths add up along the axis and the largest counts across it: 40 by 10 and 60 by
            // 30 in a row with spacing 5 need 105 by 30.
            float along = horiz ? kids[i].preferred.x : kids[i].preferred.y;
            float across = horiz ? kids[i].preferred.y : kids[i].preferred.x;
            (horiz ? w : h) += along + (i > 0 ? spacing : 0);
            (horiz ? h : w) = std::max(horiz ? h : w, across);
        }
    }
    return {w + paddingLeft + paddingRight, h + paddingTop + paddingBottom};
}

// Reads the group's own rectangle and changes only those of its direct children; groups further
// down get their own call.
void LayoutGroup::SetLayout() {
    auto* self = exactComponent<RectTransform>(gameObject());
    if (!self) return;
    Rect r = self->rect();
    auto kids = childrenOf(transform(), axis != LayoutAxis::Grid);
    float innerW = r.width - paddingLeft - paddingRight, innerH = r.height - paddingTop - paddingBottom;
    // Children are placed relative to the parent's top-left corner.
    auto place = [&](RectTransform* rt, float x, float y, float w, float h) {
        rt->setAnchorMin({0, 1});
        rt->setAnchorMax({0, 1});
        rt->setSizeDelta({w, h});
        // y counts downwards here but upwards in the anchored position, which locates the pivot. A
        // 100 by 40 child at (10, 20) with a centred pivot gets (60, -40).
        rt->setAnchoredPosition({x + rt->pivot().x * w, -(y + (1 - rt->pivot().y) * h)});
    };
    if (axis == LayoutAxis::Grid) {
        int cols = std::max(
            1, static_cast<int>(std::floor((innerW + gridSpacing.x) / (cellSize.x + gridSpacing.x))));
        // Fills row by row: with 3 columns, child 4 goes to column 1 of row 1, counting from 0.
        // Alignment and the control and expand flags play no part in a grid.
        for (std::size_t i = 0; i < kids.size(); ++i) {
            int c = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            place(kids[i].rt, paddingLeft + c * (cellSize.x + gridSpacing.x),
                  paddingTop + row * (cellSize.y + gridSpacing.y), cellSize.x, cellSize.y);
        }
        return;
    }
    bool horiz = axis == LayoutAxis::Horizontal;
    float totalPref = 0;
    for (auto& k : kids) totalPref += horiz ? k.preferred.x : k.preferred.y;
    float free = (horiz ? innerW : innerH) - totalPref -
                 spacing * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    bool expandAlong = horiz ? childForceExpandWidth : childForceExpandHeight;
    bool controlAlong = horiz ? childControlWidth : childControlHeight;
    bool controlAcross = horiz ? childControlHeight : childControlWidth;
    bool expandAcross = horiz ? childForceExpandHeight : childForceExpandWidth;
    // Free space is shared equally, whatever the preferred sizes. With 300 inside, children of 100
    // and 50 and spacing 10, 140 is free, so each gains 70 and they become 170 and 120. When the
    // children overflow, nothing is taken from them.
    float extra = expandAlong && free > 0 && !kids.empty() ? free / static_cast<float>(kids.size()) : 0;
    struct Size {
        float along, across;
    };
    std::vector<Size> sizes;
    float used = 0;
    for (auto& k : kids) {
        Rect cur = k.rt->rect();
        // Only a controlled length receives the extra; otherwise the child keeps its current one.
        // This is why used is summed from these lengths and not from the preferred ones.
        float along =
            controlAlong ? (horiz ? k.preferred.x : k.preferred.y) + extra : (horiz ? cur.width : cur.height);
        float acrossPref = horiz ? k.preferred.y : k.preferred.x;
        float across = controlAcross ? (expandAcross ? (horiz ? innerH : innerW) : acrossPref)
                                     : (horiz ? cur.height : cur.width);
        sizes.push_back({along, across});
        used += along;
    }
    if (!kids.empty()) used += spacing * static_cast<float>(kids.size() - 1);
    // Column and row of the alignment as shares of the free space.
    int a = static_cast<int>(childAlignment);
    // The alignment is read as a 3 by 3 table in row order: value 5 is column 2 and row 1, giving
    // shares of 1 and 0.5. The division by 3 must stay an integer one.
    float alignX = static_cast<float>(a % 3) / 2, alignY = static_cast<float>(a / 3) / 2;
    float alignAlong = horiz ? alignX : alignY, alignAcross = horiz ? alignY : alignX;
    float innerAlong = horiz ? innerW : innerH, innerAcross = horiz ? innerH : innerW;
    // Negative when the children do not fit: 340 used of 300 at a share of 0.5 starts at -20, so
    // they stick out equally at both ends.
    float pos = (innerAlong - used) * alignAlong;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        auto [along, across] = sizes[i];
        float cross = (innerAcross - across) * alignAcross;
        if (horiz) place(kids[i].rt, paddingLeft + pos, paddingTop + cross, along, across);
        else place(kids[i].rt, paddingLeft + cross, paddingTop + pos, across, along);
        pos += along + spacing;
    }
}

namespace {
// Below an object active in the hierarchy, a child is active when it is
// active itself and not destroyed: no walk up for each one.
void rebuildActive(RectTransform& root) {
    // The object's own groups run before the descent, so nested groups read the rectangles just
    // given to them. The descent stops at a child without a RectTransform.
    const GameObject& self = root.gameObject();
    for (std::size_t i = 0, n = self.componentCount(); i < n; ++i)
        if (auto* g = self.componentAt(i).as<LayoutGroup>(); g && !g->destroyed() && g->enabled()) g->SetLayout();
    Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.getChild(i).gameObject();
        if (!child.activeSelf() || child.destroyed()) continue;
        if (auto* rt = exactComponent<RectTransform>(child)) rebuildActive(*rt);
    }
}
} // namespace

// Does nothing under an inactive object. Without a current engine there is no index or structure
// version, so the objects are walked directly.
void RebuildLayouts(RectTransform& root) {
    if (!root.gameObject().activeInHierarchy()) return;
    Engine* e = Engine::tryCurrent();
    if (!e) {
        rebuildActive(root);
        return;
    }
    const std::uint64_t structure = e->structureVersion();
    const LayoutGroupIndex::List& list = e->extension<LayoutGroupIndex>().under(root);
    for (const LayoutGroupIndex::Entry& entry : list.groups) {
        // A layout that changed the structure leaves the list behind: the
        // groups from here on are found by walking the objects as they are.
        if (e->structureVersion() != structure) {
            // The walk starts again at the root, so groups already handled are laid out once more,
            // and the rest of the list is not used.
            rebuildActive(root);
            return;
        }
        LayoutGroup& g = *entry.group;
        if (g.destroyed() || !g.enabled()) continue;
        bool active = true;
        // Follows parent indices up from the group's node until a negative one, stopping at the
        // first object that is inactive or destroyed. The flags are read just before each layout,
        // so an earlier SetLayout that switched an object off is respected.
        for (std::int32_t n = entry.node; n >= 0 && active; n = list.nodes[static_cast<std::size_t>(n)].parent) {
            const GameObject& o = *list.nodes[static_cast<std::size_t>(n)].object;
            active = o.activeSelf() && !o.destroyed();
        }
        if (active) g.SetLayout();
    }
}

} // namespace zq
