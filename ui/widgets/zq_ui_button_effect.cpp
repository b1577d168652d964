/*
 * Attaches press and release listeners to its own transform at start and answers them with scale
 * tweens around the size recorded at that moment. Press, release and disabling share one tween
 * handle, and scaleTo kills the old tween before making another.
 */
#include "ui/widgets/zq_ui_button_effect.h"

#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "ui/zq_ui_event_trigger.h"
#include "world/sound/zq_util_sound.h"

namespace zq {

void ZqUIButtonEffect::start() {
    hasInit = true;
    oriScale = transform().localScale();
    // The listeners look the component up through this reference on each event, so a late event
    // finds nothing to call.
    Ref<ZqUIButtonEffect> self(this);
    ZqUIEventTrigger::AddListener(
        ZqUIEventType::onDown,
        [self](PointerEventData&) {
            if (auto* e = self.get()) e->OnDown();
        },
        &transform());
    ZqUIEventTrigger::AddListener(
        ZqUIEventType::onUp,
        [self](PointerEventData&) {
            if (auto* e = self.get()) e->OnUp();
        },
        &transform());
}

void ZqUIButtonEffect::scaleTo(Vector3 to, std::optional<Ease> ease) {
    if (tween_) tween_->Kill();
    tween_.reset();
    TweenManager* tm = TweenManager::current();
    if (!tm) {
        transform().setLocalScale(to);
        return;
    }
    tween_ = tm->DOScale(transform(), to, duration);
    if (ease) tween_->SetEase(*ease);
}

void ZqUIButtonEffect::OnDown() {
    // Snaps to full size first, so a press during the release bounce shrinks from oriScale and not
    // from a midway scale.
    transform().setLocalScale(oriScale);
    if (needScale) scaleTo(oriScale * kPressedScale, std::nullopt);
    if (soundId > 0) {
        ++sounds_;
        ZqUtilSound::PlaySfx(soundId, false, 1, 1, 1, 0, -1, true);
    }
}

void ZqUIButtonEffect::OnUp() {
    if (needScale) scaleTo(oriScale, Ease::OutBounce);
}

void ZqUIButtonEffect::onDisable() {
    // Before start, oriScale has not been read from the transform, and restoring it could
    // overwrite the object's real scale.
    if (!hasInit) return;
    // A shrink still running would otherwise leave the control at 0.9 once
    // it is shown again.
    if (tween_) tween_->Kill();
    tween_.reset();
    transform().setLocalScale(oriScale);
}

} // namespace zq
