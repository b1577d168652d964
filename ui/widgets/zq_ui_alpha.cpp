/*
 * Keeps a handle to the running fade, so that DoAlphaAni can stop it before starting the next;
 * without a tween manager the alpha jumps to its end value.
 */
#include "ui/widgets/zq_ui_alpha.h"

#include "platform/engine/game_object.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas_group.h"

namespace zq {

void ZqUIAlpha::awake() {
    _selfGroup = gameObject().getComponent<CanvasGroup>();
    if (CanvasGroup* g = _selfGroup.get()) g->alpha = 0;
}

void ZqUIAlpha::DoAlphaAni(float to, float time) {
    CanvasGroup* g = _selfGroup.get();
    if (!g) return;
    if (fade_) fade_->Kill();
    fade_.reset();
    if (TweenManager* tm = TweenManager::current()) fade_ = tm->DOFade(*g, to, time);
    else g->alpha = to;
}

} // namespace zq
