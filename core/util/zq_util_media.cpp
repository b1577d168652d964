/*
 * Starts a named animation on a skeleton graphic, after checking that the skeleton has it.
 */
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/media/skeleton_graphic.h"

namespace zq {

void ZqUtil::PlayRigAnim(SkeletonGraphic* graphic, const std::string& animName, bool isLoop) {
    if (!graphic) return;
    const auto& data = graphic->skeletonDataAsset();
    if (!data || !data->FindAnimation(animName)) {
        EngineLog::instance().warning("PlayRigAnim: the skeleton has no animation " + animName);
        return;
    }
    // Pose and tracks are cleared first, so that nothing of the previous animation shows through
    // the new one.
    graphic->skeleton().SetToSetupPose();
    graphic->AnimationState().ClearTracks();
    graphic->AnimationState().SetAnimation(0, animName, isLoop);
}

} // namespace zq
