#pragma once
#include "platform/engine/component.h"
#include "platform/render/volume_profile.h"

#include <memory>

namespace zq {

// A post-processing volume: the profile it applies, everywhere when global.
class Volume : public Component {
public:
    const char* typeName() const override { return "Volume"; }
    std::shared_ptr<VolumeProfile> profile;
    bool isGlobal = true;
    float weight = 1;
    float priority = 0;

    // Known to the engine's volume stack while enabled (volume_stack.h).
    void onEnable() override;
    void onDisable() override;
};

} // namespace zq
