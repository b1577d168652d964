#pragma once
#include "platform/media/timeline.h"
#include "render/features/post_process_control_behaviour.h"

#include <memory>

namespace zq {

class VolumeProfile;

// A clip of a post-process control track: the values of a profile asset of
// its own, taken once when its first playable is made; the asset is then let
// go. Without one it blends zero values.
class PostProcessControlClip : public PlayableAsset {
public:
    // The timeline's clip capability: blending only.
    static constexpr int kClipCaps = 16;
    int clipCaps() const { return kClipCaps; }

    // The clip's values ("template" in the content).
    PostProcessControlBehaviour behaviourTemplate;
    std::shared_ptr<VolumeProfile> volumeProfileData;

    // The playable's own copy of the values.
    PostProcessControlBehaviour CreatePlayable();
};

} // namespace zq
