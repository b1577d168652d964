/*
 * Gives a text its own material on demand, writes the outline values into it, looks up sprites for
 * inline tags and fits the rectangle to the text in the layout pass.
 */
#include "platform/ui/rich_text.h"
#include "platform/ui/rect_transform.h"

#include "platform/render/rich_text_sprite_asset.h"

#include <algorithm>
#include <cmath>

namespace zq {

Material& RichText::fontMaterial() {
    // The copy is made once, so replacing fontSharedMaterial later does not reach an existing
    // instance. With no shared material the instance starts as a default one.
    if (!instance_) {
        instance_ = fontSharedMaterial ? std::make_shared<Material>(*fontSharedMaterial)
                                       : std::make_shared<Material>();
        instance_->name += " (Instance)";
    }
    return *instance_;
}

void RichText::setOutlineColor(Color c) {
    outlineColor_ = c;
    fontMaterial().SetColor("_OutlineColor", c);
}

void RichText::setOutlineWidth(float w) {
    // std::clamp lets a NaN through unchanged, so the test has to come before it.
    if (!std::isfinite(w)) return;
    outlineWidth_ = std::clamp(w, 0.0f, 1.0f);
    fontMaterial().floats["_OutlineWidth"] = outlineWidth_;
}

const Sprite* RichText::spriteFor(int index, const std::string& name) const {
    if (!spriteAsset) return nullptr;
    // A name wins over the index, which counts just when the name is empty.
    return name.empty() ? spriteAsset->spriteAt(index) : spriteAsset->spriteNamed(name);
}

void RichText::OnLayoutPass() {
    if (!autoSizeTextContainer) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // The height wraps at the width, so the width goes first.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({preferredWidth(), rt->sizeDelta().y});
    rt->setSizeDelta({rt->sizeDelta().x, preferredHeight()});
}

} // namespace zq
