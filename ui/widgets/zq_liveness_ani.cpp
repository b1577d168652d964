/*
 * Plays an icon's flight to a target as a timed sequence of two callbacks: the first shows the
 * icon and starts the move and shrink tweens, the second hides it. start records the pose that
 * each run restores, so it has to come before the first run. All runs share one transform and one
 * canvas group, and runs_ keeps them for the clean-up.
 */
#include "ui/widgets/zq_liveness_ani.h"

#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/tween.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_pose.h"

namespace zq {

void ZqLivenessAni::remapReferences(const ObjectRemap& copies) { copies.apply(target); }

void ZqLivenessAni::start() {
    imgCg = gameObject().getComponent<CanvasGroup>();
    _initPos = UiPose::position(transform());
    _initScale = transform().localScale();
}

void ZqLivenessAni::playMoveAni() {
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    // Checked before the pose is reset, so a call that cannot play leaves the icon untouched.
    if (!target || !mgr) return;
    UiPose::setPosition(transform(), _initPos);
    transform().setLocalScale(_initScale);
    Ref<ZqLivenessAni> self(this);
    // Drops the runs that are no longer started, which keeps the list from growing with each call.
    // The new run is added afterwards, as it has yet to be started.
    std::erase_if(runs_, [](const std::shared_ptr<ZqSequence>& s) { return !s->IsStart(); });
    sequence_ = mgr->CreateSequence();
    runs_.push_back(sequence_);
    sequence_->Add(0, ZqSequenceCallback::from([self](const ZqSequenceParams&) {
                       ZqLivenessAni* a = self.get();
                       TweenManager* tm = TweenManager::current();
                       if (!a) return;
                       // Undoes the hiding at the end of an earlier run.
                       if (CanvasGroup* g = a->imgCg.get()) g->alpha = 1;
                       GameObject* to = a->target.get();
                       if (!tm || !to) return;
                       // The target's position is read when the callback runs and then stays
                       // fixed; a target that moves later is not followed. tween_ holds the move,
                       // not the scaling.
                       a->tween_ = tm->DOMove(a->transform(), UiPose::position(to->transform()), 0.5f);
                       a->tween_->SetEase(Ease::InOutCubic);
                       tm->DOScale(a->transform(), {0, 0, 0}, 0.5f)->SetEase(Ease::InOutCubic);
                   }));
    // The tweens take 0.5 s, so the icon has already shrunk to nothing when this hides it at 1 s.
    sequence_->Add(1, ZqSequenceCallback::from([self](const ZqSequenceParams&) {
                       if (ZqLivenessAni* a = self.get())
                           if (CanvasGroup* g = a->imgCg.get()) g->alpha = 0;
                   }));
    sequence_->Start(false);
}

void ZqLivenessAni::OnDestroy() {
    // Overlapping runs each have their own sequence, so clearing sequence_ alone would leave the
    // earlier ones going.
    for (auto& s : runs_) s->Clear();
    runs_.clear();
}

} // namespace zq
