/*
 * Fills the clip's template from its profile on the first call unless it is already marked taken,
 * and returns a copy of the template on every call.
 */
#include "render/features/post_process_control_clip.h"

#include "platform/render/volume_profile.h"

namespace zq {

PostProcessControlBehaviour PostProcessControlClip::CreatePlayable() {
    if (!behaviourTemplate.init && volumeProfileData) {
        behaviourTemplate.Capture(*volumeProfileData);
        volumeProfileData.reset();
    }
    return behaviourTemplate;
}

} // namespace zq
