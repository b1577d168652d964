#pragma once
#include "platform/render/volume_component.h"

namespace zq {

// The project's bloom around bright circles, a post-processing effect of the
// volume; the quality switch turns it on with the pipeline's own bloom. Its
// passes come with the post-processing pass that draws it.
class CircleBasedBloom : public VolumeComponent {
public:
    const char* typeName() const override;
    float intensity = 0;
    float threshold = 1;
    float radius = 1;
};

} // namespace zq
