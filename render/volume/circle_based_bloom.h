#pragma once
#include "platform/engine/color.h"
#include "platform/render/volume_component.h"

#include <memory>

namespace zq {

class Texture;

// The project's bloom around bright circles, a post-processing effect of the
// volume; the quality switch turns it on with the pipeline's own bloom. Its
// passes come with the post-processing pass that draws it; it takes effect
// only while its intensity is above 0.
class CircleBasedBloom : public VolumeComponent {
public:
    enum class DownScaleMode { Half_Res = 1, Quart_Res = 2, OneEighth_Res = 3 };

    const char* typeName() const override;
    bool IsActive() const { return active && intensity > 0; }
    bool IsTileCompatible() const { return false; }
    // The volume stack's blend step. Profiles keep plain values, so each of
    // them counts as set: numbers and the tint move toward the other's by the
    // weight (kept within their ranges), the rest switch once it weighs anything.
    void Override(const CircleBasedBloom& from, float weight);

    float threshold = 0.9f;
    // The soft knee, 0 to 1.
    float softKeen = 0;
    float intensity = 0;
    float scatter = 0.7f;
    float clamp = 65472;
    Color tint{1, 1, 1, 1};
    bool highQualityFiltering = false;
    std::shared_ptr<Texture> dirtTexture;
    float dirtIntensity = 0;
    // 1 to 16.
    int maxIterationsNum = 4;
    DownScaleMode downScaleMode = DownScaleMode::Half_Res;
    bool circleBasedSample = true;
    bool fastMode = true;
    float radius = 1;
};

} // namespace zq
