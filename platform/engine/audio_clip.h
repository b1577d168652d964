#pragma once
#include "platform/engine/asset.h"

#include <vector>

namespace zq {

// A sound: its length and, for decoded sound, the samples (interleaved by
// channel, -1..1). Playback is simulated; nothing is heard.
class AudioClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    AssetKind kind() const override { return kKind; }

    float length = 0;
    int channels = 0;
    int frequency = 0; // samples per second and channel
    std::vector<float> samples;
};

} // namespace zq
