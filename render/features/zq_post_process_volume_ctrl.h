#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>

namespace zq {

class Vignette;
class VolumeProfile;

// Copies four vignette values from its own fields (animated by the content)
// into a profile every frame: the profile of the volume on the same object,
// else the one given.
class ZqPostProcessVolumeCtrl : public Component {
public:
    const char* typeName() const override { return "ZqPostProcessVolumeCtrl"; }
    ZqPostProcessVolumeCtrl() = default;
    ZqPostProcessVolumeCtrl(const ZqPostProcessVolumeCtrl& o)
        : Component(o), volumeProfile(o.volumeProfile), vigColor(o.vigColor), vigCenter(o.vigCenter),
          vigIntensity(o.vigIntensity), vigSmoothness(o.vigSmoothness) {}

    std::shared_ptr<VolumeProfile> volumeProfile;
    Vignette* vignette = nullptr;
    Color vigColor{0, 0, 0, 1};
    Vector2 vigCenter{0.5f, 0.5f};
    float vigIntensity = 0;
    float vigSmoothness = 0;

    void onEnable() override;
    void update() override;
};

} // namespace zq
