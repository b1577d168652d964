/*
 * Places the hole of the mask and sends it to the image's material. Both SetTarget forms store
 * their input and call UpdateMask, which either follows the target or draws the given hole and
 * starts its animation. Touches are tested against maskRectSP, while the animation moves only the
 * drawn hole through SetMaskRect.
 */
#include "ui/widgets/zq_ui_highlight_mask.h"

#include "platform/engine/game_object.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <memory>

namespace zq {

namespace {

Vector4 xywh(Rect r) { return {r.x, r.y, r.width, r.height}; }

// The closure of one shrink animation.
struct MaskAnim {
    float scale = ZqUIHighlightMask::kStartScale;
    Vector4 vec4, baseVec4;
    Vector2 center;
    Ref<ZqUIHighlightMask> owner;
    void step() {
        // Only the scaled width and height are used; the corner is rebuilt from the fixed centre,
        // so the hole shrinks about its middle. A hole 100 wide centred on x = 200 is at scale 2.5
        // drawn 250 wide from x = 75.
        vec4 = baseVec4 * scale;
        if (ZqUIHighlightMask* m = owner.get())
            m->SetMaskRect({center.x - vec4.z * 0.5f, center.y - vec4.w * 0.5f, vec4.z, vec4.w});
    }
};

} // namespace

Image* ZqUIHighlightMask::MaskImg() {
    if (!maskImg_) maskImg_ = gameObject().getComponent<Image>();
    return maskImg_.get();
}

Rect ZqUIHighlightMask::CalculateRectSP(const RectTransform& rt) const {
    // The target's screen rectangle as the canvas scales it: local units
    // taken as pixels would misplace the hole at any other scale than 1.
    const Rect r = rt.screenRect();
    // With padding 10, a target at x = 50 and 100 wide gives a hole from x = 40, 120 wide.
    return {r.x - padding, r.y - padding, r.width + 2 * padding, r.height + 2 * padding};
}

void ZqUIHighlightMask::UpdateMask() {
    if (RectTransform* target = targetRt.get()) {
        const Rect r = CalculateRectSP(*target);
        // Stops here for a target that has not moved, so following it every frame does not mark
        // the material dirty each time.
        if (r == maskRectSP) return;
        maskRectSP = r;
        SetMaskRect(xywh(r));
        return;
    }
    SetMaskRect(xywh(maskRectSP));
    PlayMaskAnim();
}

void ZqUIHighlightMask::SetTarget(RectTransform* rt, bool dynamic, float pad) {
    targetRt = rt;
    isDynamic = dynamic;
    padding = pad;
    UpdateMask();
}

void ZqUIHighlightMask::SetTarget(Rect rectSP, float pad) {
    // Must be cleared before UpdateMask, which would otherwise take the old target's rectangle and
    // overwrite rectSP.
    targetRt = nullptr;
    maskRectSP = rectSP;
    padding = pad;
    UpdateMask();
}

void ZqUIHighlightMask::SetMaskRect(Vector4 rect) {
    Image* image = MaskImg();
    if (!image) return;
    // The mask's own copy: the hole of one mask is no business of other images.
    if (!image->material) image->material = std::make_shared<Material>(*Graphic::defaultMaterial());
    image->material->vectors["_Rect"] = rect;
    image->SetMaterialDirty();
}

void ZqUIHighlightMask::PlayMaskAnim() {
    if (animating() && animRect_ == maskRectSP) return;
    if (anim_) anim_->Kill();
    TweenManager* tm = TweenManager::current();
    if (!tm) return;
    auto a = std::make_shared<MaskAnim>();
    a->baseVec4 = a->vec4 = xywh(maskRectSP);
    a->center = {maskRectSP.x + maskRectSP.width * 0.5f, maskRectSP.y + maskRectSP.height * 0.5f};
    // The tween's callbacks keep the MaskAnim alive, but it reaches the mask through a reference
    // that step checks, so a missing mask is skipped.
    a->owner = this;
    auto shrink = TweenManager::DOFloat(kStartScale, 1, 1, [a](float v) {
        a->scale = v;
        a->step();
    });
    shrink->OnStart([a] { a->scale = kStartScale; });
    auto seq = std::make_shared<Sequence>();
    seq->Append(shrink);
    seq->AppendInterval(1);
    seq->SetId(kAnimationId);
    seq->SetLoops(-1, LoopType::Restart);
    seq->SetTarget(this);
    anim_ = tm->Play(seq);
    // Lets the next call tell a repeated request for the same hole from a new one.
    animRect_ = maskRectSP;
    ++started_;
}

bool ZqUIHighlightMask::IsRaycastLocationValid(Vector2 p, const Camera*) const {
    const Rect& r = maskRectSP;
    // A hole at x = 40 and 120 wide lets a touch through at x = 40 but not at x = 160.
    const bool inside = p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    return !inside;
}

void ZqUIHighlightMask::lateUpdate() {
    if (isDynamic) UpdateMask();
}

void ZqUIHighlightMask::onDisable() {
    // Its own animation only: other id-1 tweens belong to others.
    if (anim_) anim_->Kill();
    anim_.reset();
}

} // namespace zq
