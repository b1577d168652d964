#pragma once
#include "platform/render/volume_component.h"

namespace zq {

// The project's motion blur, a post-processing effect of the volume that the
// quality switch turns on and off. Its passes come with the post-processing
// pass that draws it; it takes effect only while its intensity is above 0.
class MotionBlurNew : public VolumeComponent {
public:
    enum class Quality { Low = 0, Medium = 1, High = 2 };
    static constexpr int kMaxInterations = 8;

    const char* typeName() const override;
    bool IsActive() const { return active && intensity > 0; }
    bool IsTileCompatible() const { return false; }
    // The volume stack's blend step; as for CircleBasedBloom every plain
    // value counts as set: the intensity blends, the rest switch.
    void Override(const MotionBlurNew& from, float weight);

    Quality quality = Quality::Low;
    // 0 to 1.
    float intensity = 0;
    // Levels of the motion pyramid, 1 to 8.
    int interations = 4;
    float clamp = 0.05f;
};

} // namespace zq
