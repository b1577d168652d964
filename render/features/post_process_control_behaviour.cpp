/*
 * Copies the settings of four post-processing effects out of a volume profile into one flat set of
 * values that can be blended by weight. The copy is one way and happens only when Capture is
 * called.
 */
#include "render/features/post_process_control_behaviour.h"

#include "platform/render/post_processing_effects.h"
#include "platform/render/volume_profile.h"
#include "render/volume/circle_based_bloom.h"

namespace zq {

// A missing effect leaves its fields as they were, so call this on a fresh object to have them
// zero.
void PostProcessControlBehaviour::Capture(const VolumeProfile& profile) {
    if (auto* v = profile.TryGet<Vignette>()) {
        vig_color = v->color;
        vig_center = v->center;
        vig_intensity = v->intensity;
        vig_smoothness = v->smoothness;
    }
    if (auto* l = profile.TryGet<ColorLookup>()) {
        cl_texture = l->texture;
        cl_contribution = l->contribution;
    }
    if (auto* b = profile.TryGet<CircleBasedBloom>()) {
        cbb_threshold = b->threshold;
        cbb_softKeen = b->softKeen;
        cbb_intensity = b->intensity;
        cbb_scatter = b->scatter;
    }
    if (auto* a = profile.TryGet<ColorAdjustments>()) {
        postExposure = a->postExposure;
        contrast = a->contrast;
        colorFilter = a->colorFilter;
        hueShift = a->hueShift;
        saturation = a->saturation;
    }
    // Set even when the profile has none of the effects, so a caller testing it does not capture
    // again.
    init = true;
}

} // namespace zq
