/*
 * Puts a text into a row of cells, one character each, and keeps the row's look in step. Both text
 * setters end in show, which copies the first cell until there are enough, initialises every cell
 * from the stored settings, hands out the characters, and leaves the widths and the new layout to
 * SetFontWidth. The other setters act at once on the content node or on the cells that exist at
 * the time of the call. Without a content node show logs an error, while the setters skip the
 * cells.
 */
#include "ui/widgets/zq_digital_scroll_utils.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/utf8.h"
#include "ui/widgets/zq_digital_scroll_item_utils.h"

#include <algorithm>

namespace zq {

namespace {
// Null stands both for an index past the last child and for a child that is no cell, so the
// callers' loops pass over foreign children.
ZqDigitalScrollItemUtils* cellAt(Transform& content, std::size_t i) {
    if (i >= content.childCount()) return nullptr;
    return content.getChild(i).gameObject().getComponent<ZqDigitalScrollItemUtils>();
}
} // namespace

void ZqDigitalScrollUtils::remapReferences(const ObjectRemap& copies) { copies.apply(contentNode); }

float ZqDigitalScrollUtils::WidthFactor(char32_t c) {
    switch (c) {
    case U'0':
        return 1.2f;
    case U'1':
        return 0.67f;
    case U'7':
        return 0.89f;
    case U'K':
        return 1.33f;
    case U'M':
        return 1.67f;
    default:
        return 1;
    }
}

void ZqDigitalScrollUtils::SetTextByRoll(const std::string& str) { show(str, true); }
void ZqDigitalScrollUtils::SetText(const std::string& str) { show(str, false); }

void ZqDigitalScrollUtils::show(const std::string& str, bool roll) {
    // An empty text changes nothing: the cells keep showing the former one.
    if (str.empty()) return;
    Transform* content = contentNode.get();
    if (!content || content->childCount() == 0) {
        EngineLog::instance().write(LogLevel::Error,
                                    "ZqDigitalScrollUtils: the content node has no cell to copy; \"" + str +
                                        "\" is not shown",
                                    gameObject().name());
        return;
    }
    // Decoding first gives a character of several bytes one cell, not several.
    const std::u32string chars = utf8::decode(str);
    // n is the count before any copying, so max(n, len) below covers new and surplus cells alike.
    // With 3 cells and "12.5K" the copies are 3 and 4 and the loop runs from 0 to 4; with 5 cells
    // and "99" cells 2 to 4 are surplus.
    const std::size_t n = content->childCount(), len = chars.size();
    // A copy leaves out the first cell's glow, an effect the effect manager
    // would never get back; the copies are made before any roll starts.
    GameObject& first = content->getChild(0).gameObject();
    for (std::size_t i = n; i < len; ++i) {
        GameObject& copy = instantiate(first, content);
        // The glow goes at once, so it is no longer there when the loop below initialises the
        // copy.
        if (Transform* glow = copy.transform().find(ZqDigitalScrollItemUtils::kGlowName))
            destroyImmediate(glow->gameObject());
    }
    for (std::size_t i = 0; i < std::max(n, len); ++i) {
        GameObject& cellObj = content->getChild(i).gameObject();
        auto* cell = cellObj.getComponent<ZqDigitalScrollItemUtils>();
        if (!cell) continue;
        // Every cell is initialised again on each text, surplus ones included, and before it gets
        // its character. The cast cuts the fraction off the region's height.
        cell->Init(static_cast<std::int32_t>(i), fontSize, static_cast<std::int32_t>(visibilityRegion.y),
                   effectLayer);
        if (i < len) {
            std::string one;
            utf8::append(chars[i], one);
            // A shorter text may have hidden this cell earlier, so it is activated before its
            // character is set or rolled.
            cellObj.setActive(true);
            if (roll) cell->StartRotate(one);
            else cell->SetText(one);
        } else if (roll) {
            // A surplus cell stays active here, as it has to roll to the empty text; without a
            // roll it is hidden straight away.
            cell->StartRotate("");
        } else {
            cellObj.setActive(false);
        }
    }
    // Comes last because the width loop needs the copies to exist.
    SetFontWidth(fontWidth, str);
}

void ZqDigitalScrollUtils::SetFontWidth(std::int32_t width, const std::string& str) {
    Transform* content = contentNode.get();
    if (!content) return;
    const std::u32string chars = utf8::decode(str);
    for (std::size_t i = 0; i < chars.size() && i < content->childCount(); ++i)
        if (auto* rt = content->getChild(i).gameObject().getComponent<RectTransform>()) {
            // With a width of 30 a "1" gets 0.67 * 30 = 20.1 units and an "M" 1.67 * 30 = 50.1.
            // The height is always 100.
            rt->setSizeWithCurrentAnchors(true, WidthFactor(chars[i]) * static_cast<float>(width));
            rt->setSizeWithCurrentAnchors(false, 100);
        }
    // The layout group places the cells by their widths, so it has to run again after they change.
    if (auto* rt = content->gameObject().getComponent<RectTransform>()) RebuildLayouts(*rt);
}

void ZqDigitalScrollUtils::SetAlignment(TextAnchor a) {
    if (Transform* content = contentNode.get())
        if (auto* g = content->gameObject().getComponent<LayoutGroup>()) g->childAlignment = a;
}

void ZqDigitalScrollUtils::SetFontSize(std::int32_t size) {
    if (Transform* content = contentNode.get())
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (auto* cell = cellAt(*content, i)) cell->SetFontSize(size);
}

void ZqDigitalScrollUtils::SetFontColor(Color color) {
    if (Transform* content = contentNode.get())
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (auto* cell = cellAt(*content, i)) cell->SetFontColor(color);
}

void ZqDigitalScrollUtils::SetVisibilityRegion(Vector2 region) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        rt->setSizeWithCurrentAnchors(true, region.x);
        rt->setSizeWithCurrentAnchors(false, region.y);
    }
    if (Transform* content = contentNode.get())
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (auto* cell = cellAt(*content, i)) cell->SetHight(static_cast<std::int32_t>(region.y));
}

void ZqDigitalScrollUtils::SetEffectLayer(std::int32_t layer) {
    // Stored as well as passed on, because show gives effectLayer to every cell it initialises,
    // copies made later included.
    effectLayer = layer;
    if (Transform* content = contentNode.get())
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (auto* cell = cellAt(*content, i)) cell->SetEffectLayer(layer);
}

} // namespace zq
