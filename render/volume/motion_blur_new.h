#pragma once
#include "platform/render/volume_component.h"

namespace zq {

// The project's motion blur, a post-processing effect of the volume that the
// quality switch turns on and off. Its passes come with the post-processing
// pass that draws it.
class MotionBlurNew : public VolumeComponent {
public:
    const char* typeName() const override;
    float intensity = 0;
    float clamp = 0.05f;
};

} // namespace zq
