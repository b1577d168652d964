#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/media/tween.h"
#include "platform/ui/graphic.h"

#include <string>

namespace zq {

class Image;
class RectTransform;

// The tutorial mask: a full-screen image that darkens everything but one
// hole, through which touches reach the control beneath while the image
// catches the rest. The hole comes from a target rectangle (padded, and
// followed every frame while isDynamic) or is given in screen pixels; it
// reaches the image's material as "_Rect" = (x, y, width, height) in screen
// pixels from the bottom-left. A given hole plays a looping animation that
// shrinks it from 2.5 times its size to its size.
class ZqUIHighlightMask : public Component, public ICanvasRaycastFilter {
public:
    const char* typeName() const override { return "ZqUIHighlightMask"; }
    static constexpr const char* kAnimationId = "1";
    static constexpr float kStartScale = 2.5f;

    std::string rectPath = "main/ui_root/camp__ui_hud/Main/_GrpMenu/_BgMenuRight/_BtnFriends";
    float padding = 10;
    Vector2 guidePos;
    Ref<RectTransform> targetRt;
    // The hole, and the area touches pass through.
    Rect maskRectSP;
    bool isDynamic = false;
    float animTime = 0;

    // The image whose material takes the hole, found on first use.
    Image* MaskImg();
    // From the target (only when its rectangle changed; no animation) or
    // from maskRectSP (and the animation).
    void UpdateMask();
    void SetTarget(RectTransform* rt, bool dynamic, float pad);
    void SetTarget(Rect rectSP, float pad);
    // Moves the drawn hole only.
    void SetMaskRect(Vector4 rect);
    // The target's screen rectangle, padded on every side.
    Rect CalculateRectSP(const RectTransform& rt) const;
    // One animation per mask: the same hole is left to its running one, a new
    // hole replaces it.
    void PlayMaskAnim();
    void HideMask() {}
    // True (the mask catches the touch) outside the hole; the hole takes its
    // minimum edges and leaves its maximum ones.
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    void lateUpdate() override;
    void onDisable() override;

    // Animations started (the stand-in draws nothing).
    int animationsStarted() const { return started_; }
    bool animating() const { return anim_ && anim_->isActive(); }

private:
    Ref<Image> maskImg_;
    TweenPtr anim_;
    Rect animRect_;
    int started_ = 0;
};

} // namespace zq
