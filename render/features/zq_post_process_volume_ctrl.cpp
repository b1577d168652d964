/*
 * Finds the vignette on enabling, or in a later update if it was missing, then overwrites its four
 * values each frame.
 */
#include "render/features/zq_post_process_volume_ctrl.h"

#include "platform/engine/game_object.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/volume.h"
#include "platform/render/volume_profile.h"

namespace zq {

void ZqPostProcessVolumeCtrl::onEnable() {
    if (auto* v = gameObject().getComponent<Volume>(); v && v->profile) volumeProfile = v->profile;
    // A plain pointer into the profile. It is not looked up again once found, so a volumeProfile
    // assigned later takes effect on the next enabling.
    vignette = volumeProfile ? volumeProfile->TryGet<Vignette>() : nullptr;
}

void ZqPostProcessVolumeCtrl::update() {
    if (!vignette) {
        // Found now, used from the next frame on.
        if (volumeProfile) vignette = volumeProfile->TryGet<Vignette>();
        return;
    }
    vignette->color = vigColor;
    vignette->center = vigCenter;
    vignette->intensity = vigIntensity;
    vignette->smoothness = vigSmoothness;
}

} // namespace zq
