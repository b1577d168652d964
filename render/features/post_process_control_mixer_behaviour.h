#pragma once
#include "platform/media/timeline.h"
#include "render/features/post_process_control_behaviour.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

class ColorAdjustments;
class ColorLookup;
class CircleBasedBloom;
class Vignette;
class VolumeProfile;

// The post-process control track's mixer: blends the playing clips' values
// by their weights with the values the bound profile had on the first
// frame, writes the blend into the profile every frame, and puts the first
// values back when the graph is destroyed, so the profile ends where it
// began. The track is bound to an object; its volume's profile is the one
// steered.
class PostProcessControlMixerBehaviour : public TrackMixer {
public:
    struct Input {
        float weight = 0;
        const PostProcessControlBehaviour* values = nullptr;
    };

    std::shared_ptr<VolumeProfile> m_TrackBinding;
    bool m_FirstFrameHappened = false;
    Vignette* vignette = nullptr;
    ColorLookup* colorLookup = nullptr;
    CircleBasedBloom* circleBasedBloom = nullptr;
    ColorAdjustments* colorAdjustments = nullptr;
    // The starting values ("defualt_" each in the content's names).
    PostProcessControlBehaviour defualt;

    // One frame over the given profile (null: nothing happens).
    void Process(const std::shared_ptr<VolumeProfile>& profile, const std::vector<Input>& inputs);
    void Destroy();

    void ProcessFrame(GameObject* bound, const std::vector<TimelineClipFrame>& clips, double time) override;
    void OnPlayableDestroy(GameObject* bound) override;

private:
    // Into each effect the profile has.
    void write(const PostProcessControlBehaviour& values);
    // Each clip's playable copy, made on its first frame.
    std::map<const TimelineClip*, PostProcessControlBehaviour> playables_;
    std::vector<Input> inputs_;
};

// The track: a playable track whose mixer is the one above.
struct PostProcessControlTrack {
    static std::unique_ptr<TrackMixer> CreateTrackMixer();
    static TimelineTrack Create(std::string name);
};

} // namespace zq
