/*
 * Blends the values of timeline clips by weight and writes the result into a volume's profile.
 * ProcessFrame finds the profile on the bound object and makes a set of values for each new clip,
 * then Process captures the profile's own values once per binding, mixes and writes. Destroy
 * writes the captured values back. The capture has to come before the first write, or the blend
 * itself would be taken for the starting state.
 */
#include "render/features/post_process_control_mixer_behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/volume.h"
#include "platform/render/volume_profile.h"
#include "render/features/post_process_control_clip.h"
#include "render/volume/circle_based_bloom.h"

namespace zq {

namespace {

Color add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

// Sums of weight times value over the inputs.
struct Blend {
    PostProcessControlBehaviour sum;
    float weight = 0;
    // Adds one input to the running sums. The lookup texture is not summed, since textures have no
    // weighted sum here; Process picks one instead.
    void add(float w, const PostProcessControlBehaviour& v) {
        weight += w;
        sum.vig_color = zq::add(sum.vig_color, scaled(v.vig_color, w));
        sum.vig_center = sum.vig_center + v.vig_center * w;
        sum.vig_intensity += v.vig_intensity * w;
        sum.vig_smoothness += v.vig_smoothness * w;
        sum.cl_contribution += v.cl_contribution * w;
        sum.cbb_threshold += v.cbb_threshold * w;
        sum.cbb_softKeen += v.cbb_softKeen * w;
        sum.cbb_intensity += v.cbb_intensity * w;
        sum.cbb_scatter += v.cbb_scatter * w;
        sum.postExposure += v.postExposure * w;
        sum.contrast += v.contrast * w;
        sum.colorFilter = zq::add(sum.colorFilter, scaled(v.colorFilter, w));
        sum.hueShift += v.hueShift * w;
        sum.saturation += v.saturation * w;
    }
};

} // namespace

void PostProcessControlMixerBehaviour::Process(const std::shared_ptr<VolumeProfile>& profile,
                                               const std::vector<Input>& inputs) {
    if (!profile) return;
    // The effect pointers belong to one profile, so another profile means looking them up again.
    // m_TrackBinding holds the profile while they are in use.
    if (!m_FirstFrameHappened || profile != m_TrackBinding) {
        m_TrackBinding = profile;
        vignette = profile->TryGet<Vignette>();
        colorLookup = profile->TryGet<ColorLookup>();
        circleBasedBloom = profile->TryGet<CircleBasedBloom>();
        colorAdjustments = profile->TryGet<ColorAdjustments>();
        // Capture skips effects the profile lacks, so without this reset the values of a previous
        // profile would remain.
        defualt = PostProcessControlBehaviour{};
        defualt.Capture(*profile);
        m_FirstFrameHappened = true;
    }
    Blend blend;
    // Stays the starting texture unless some input reaches half the weight.
    std::shared_ptr<Texture> lookup = defualt.cl_texture;
    for (const Input& in : inputs) {
        static const PostProcessControlBehaviour kZero;
        // An input without values still uses up its weight, so it pulls the blend towards zero and
        // not towards the starting values.
        const PostProcessControlBehaviour& v = in.values ? *in.values : kZero;
        blend.add(in.weight, v);
        // The last input at 0.5 or more wins: weights of 0.5 and 0.5 give the second one's
        // texture, 0.4 and 0.3 keep the starting one. A winner without a texture clears it.
        if (in.weight >= 0.5f) lookup = v.cl_texture;
    }
    // What the clips leave of the weight goes to the starting values.
    blend.add(1 - blend.weight, defualt);
    // For a vignette intensity of 1 at weight 0.3, 0 at weight 0.5 and a starting value of 0.5,
    // the rest is 0.2 and the result 0.3 + 0 + 0.1 = 0.4. With no inputs the starting values get
    // the whole weight.
    PostProcessControlBehaviour out = blend.sum;
    out.cl_texture = lookup;
    write(out);
}

// A null pointer means the bound profile has no such effect, and its values are dropped.
void PostProcessControlMixerBehaviour::write(const PostProcessControlBehaviour& v) {
    if (vignette) {
        vignette->color = v.vig_color;
        vignette->center = v.vig_center;
        vignette->intensity = v.vig_intensity;
        vignette->smoothness = v.vig_smoothness;
    }
    if (colorLookup) {
        colorLookup->texture = v.cl_texture;
        colorLookup->contribution = v.cl_contribution;
    }
    if (circleBasedBloom) {
        circleBasedBloom->threshold = v.cbb_threshold;
        circleBasedBloom->softKeen = v.cbb_softKeen;
        circleBasedBloom->intensity = v.cbb_intensity;
        circleBasedBloom->scatter = v.cbb_scatter;
    }
    if (colorAdjustments) {
        colorAdjustments->postExposure = v.postExposure;
        colorAdjustments->contrast = v.contrast;
        colorAdjustments->colorFilter = v.colorFilter;
        colorAdjustments->hueShift = v.hueShift;
        colorAdjustments->saturation = v.saturation;
    }
}

void PostProcessControlMixerBehaviour::Destroy() {
    // Only values this mixer took are written back: a graph destroyed before
    // its first frame would otherwise write zeros into the profile.
    const bool took = m_FirstFrameHappened;
    // Cleared so that a second Destroy writes nothing and a later Process captures afresh.
    m_FirstFrameHappened = false;
    if (took && m_TrackBinding) write(defualt);
}

void PostProcessControlMixerBehaviour::ProcessFrame(GameObject* bound,
                                                    const std::vector<TimelineClipFrame>& clips, double) {
    Volume* volume = bound ? bound->getComponent<Volume>() : nullptr;
    // Without a volume and profile the frame is left out, and no clip has its values made yet.
    if (!volume || !volume->profile) return;
    inputs_.clear();
    for (const TimelineClipFrame& f : clips) {
        if (!f.clip) continue;
        auto it = playables_.find(f.clip);
        if (it == playables_.end()) {
            // A clip whose asset is absent or of another kind gets zero values, which still take
            // part with the clip's weight.
            auto* asset = dynamic_cast<PostProcessControlClip*>(f.clip->asset.get());
            it = playables_.emplace(f.clip, asset ? asset->CreatePlayable() : PostProcessControlBehaviour{})
                     .first;
        }
        // Points into the map, whose elements stay where they are when later clips are added.
        inputs_.push_back({f.weight, &it->second});
    }
    Process(volume->profile, inputs_);
}

void PostProcessControlMixerBehaviour::OnPlayableDestroy(GameObject*) { Destroy(); }

std::unique_ptr<TrackMixer> PostProcessControlTrack::CreateTrackMixer() {
    return std::make_unique<PostProcessControlMixerBehaviour>();
}

TimelineTrack PostProcessControlTrack::Create(std::string name) {
    TimelineTrack t;
    t.name = std::move(name);
    t.kind = TimelineTrackKind::Playable;
    // The track carries the function that makes a mixer, not a mixer, so captured state is not
    // shared through the track.
    t.mixer = &PostProcessControlTrack::CreateTrackMixer;
    return t;
}

} // namespace zq
