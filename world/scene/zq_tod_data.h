#pragma once
#include "platform/engine/color.h"
#include "platform/render/spherical_harmonics.h"

#include <memory>
#include <vector>

namespace zq {

namespace content {
class DataAsset;
}

// A scene's time-of-day values (a data asset of the type "ZqTODData"). The
// fog mixer of a timeline writes its blended fog into the scene's copy while
// it plays.
struct ZqTODData {
    static constexpr const char* kTypeName = "ZqTODData";

    float GI_Intensity = 0;
    bool EnableFog = false;
    float FogStart = 30;
    float FogEnd = 60;
    float FogBottom = 0;
    float FogTop = 20;
    Color FogColor{0.3f, 0.5f, 0.8f, 1};
    float ShadowSoftness = 0.05f;
    float SH_Intensity = 0.5f;
    Color TopColor{0.9f, 1, 1, 0.5f};
    Color BottomColor{0.25f, 0.25f, 0.25f, 0.5f};
    // Each probe as three channels of nine coefficients.
    std::vector<SphericalHarmonicsL2> LightProbes;

    // Throws std::invalid_argument for another type or a field of the wrong shape.
    static std::shared_ptr<ZqTODData> FromDataAsset(const content::DataAsset& asset);
};

} // namespace zq
