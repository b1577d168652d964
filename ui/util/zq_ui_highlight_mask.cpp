/*
 * Turns a target's screen rectangle, or one given in screen units, into the padded corners the
 * mask image's material reads. Both paths end in SetMaskRect, and lateUpdate repeats the target
 * path.
 */
#include "ui/util/zq_ui_highlight_mask.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace zq {

namespace {

Vector4 padded(Rect r, float padding) {
    // Example: x 10, y 20, width 100, height 50 with padding 5 gives (5, 15, 115, 75).
    return {r.x - padding, r.y - padding, r.x + r.width + padding, r.y + r.height + padding};
}

} // namespace

void ZqUIHighlightMask::UpdateMask() {
    if (RectTransform* target = targetRt.get()) {
        const Rect r = target->screenRect();
        if (r == lastTarget_) return;
        lastTarget_ = r;
        SetMaskRect(padded(r, padding));
        return;
    }
    SetMaskRect(padded(maskRectSP, padding));
    ++shows_;
}

void ZqUIHighlightMask::SetMaskRect(Vector4 rect) {
    Image* image = gameObject().getComponent<Image>();
    if (!image) return;
    // The mask's own copy: the hole of one mask is no business of other images.
    if (!image->material) image->material = std::make_shared<Material>(*Graphic::defaultMaterial());
    image->material->vectors["_Rect"] = rect;
}

void ZqUIHighlightMask::lateUpdate() {
    if (isDynamic && targetRt) UpdateMask();
}

} // namespace zq
