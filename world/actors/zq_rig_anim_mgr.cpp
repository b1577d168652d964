/*
 * Plays and stops a UI skeleton's animations, checking a name against the skeleton data before it
 * is played or measured. PlayAnim builds on PlayRigAnim and adds a completion handler that removes
 * itself. The check comes first because resetting the pose and clearing the tracks would otherwise
 * disturb what is playing for a name that cannot be played.
 */
#include "world/actors/zq_rig_anim_mgr.h"

#include "platform/base/log.h"
#include "platform/media/skeleton_graphic.h"

#include <exception>
#include <memory>

namespace zq {

namespace {

// A missing graphic, missing skeleton data and an unknown name all give null, so callers need a
// single test.
const SkeletonAnimationData* find(SkeletonGraphic* graphic, const std::string& name) {
    const auto& data = graphic ? graphic->skeletonDataAsset() : nullptr;
    return data ? data->FindAnimation(name) : nullptr;
}

bool playable(SkeletonGraphic* graphic, const std::string& name, const char* op) {
    // True also means that the graphic is not null, which PlayRigAnim relies on when it
    // dereferences it.
    if (find(graphic, name)) return true;
    EngineLog::instance().warning(std::string("ZqRigAnimMgr.") + op + ": the animation " + name +
                                  " does not exist" + (graphic ? " in " + graphic->name() : std::string()) +
                                  ", check its animation files");
    return false;
}

} // namespace

void ZqRigAnimMgr::PlayRigAnim(SkeletonGraphic* graphic, const std::string& animName, bool loop,
                               int trackIndex) {
    if (!playable(graphic, animName, "PlayRigAnim")) return;
    graphic->skeleton().SetToSetupPose();
    graphic->AnimationState().ClearTracks();
    graphic->AnimationState().SetAnimation(trackIndex, animName, loop);
}

void ZqRigAnimMgr::PlayAnim(SkeletonGraphic* graphic, const std::string& animName,
                            std::function<void()> onComplete, bool loop, int trackIndex) {
    // Tested here as well because PlayRigAnim does not report whether it played; otherwise a
    // handler would be added for an animation that never started.
    if (!graphic || !playable(graphic, animName, "PlayAnim")) return;
    PlayRigAnim(graphic, animName, loop, trackIndex);
    // The state stores the handler, so a shared pointer captured in it would form a cycle and keep
    // the state alive.
    std::weak_ptr<SkeletonAnimationState> state = graphic->animationStateShared();
    // The handler's id is known only once AddCompleteHandler has returned. The lambda therefore
    // shares this int, filled in afterwards; an int captured by value would still be 0.
    auto id = std::make_shared<int>(0);
    *id = graphic->AnimationState().AddCompleteHandler([state, id, onComplete](TrackEntry&) {
        // Removed first: the function runs once, whatever it does.
        if (auto s = state.lock()) s->RemoveCompleteHandler(*id);
        if (!onComplete) return;
        try {
            onComplete();
        } catch (const std::exception& e) {
            EngineLog::instance().error(
                std::string("ZqRigAnimMgr.PlayAnim: the completion function failed: ") + e.what());
        }
    });
}

void ZqRigAnimMgr::StopAnim(SkeletonGraphic* graphic, int trackIndex, float mixDuration) {
    if (graphic) graphic->AnimationState().SetEmptyAnimation(trackIndex, mixDuration);
}

float ZqRigAnimMgr::GetRigAnimTime(SkeletonGraphic* graphic, const std::string& aniName) {
    if (const auto* a = find(graphic, aniName)) return a->duration;
    EngineLog::instance().warning("ZqRigAnimMgr.GetRigAnimTime: no animation " + aniName +
                                  (graphic ? " in " + graphic->name() : std::string(" (no graphic)")));
    return 0;
}

} // namespace zq
