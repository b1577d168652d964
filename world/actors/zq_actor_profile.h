#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/render/light.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class Material;
namespace content {
class DataAsset;
}

// A character lighting profile: key and back light, environment (with its
// battle values), spherical harmonics of the environment, and the actor
// light's shadow settings. Authored as a data asset of the type
// "ZqActorProfile"; read-only at run time.
struct ZqActorProfile {
    static constexpr const char* kTypeName = "ZqActorProfile";

    std::string name;
    Color EnvColor{0, 0, 0, 0};
    float EnvAngle = 0;
    float EnvAutoRotation = 0;
    float EnvIntensity = 1;
    float RefIntensity = 1;
    // Missing (not merely empty) when the authoring tool never filled it.
    std::optional<std::vector<Vector4>> SHParam;
    bool useSceneLightShadow = true;
    Vector3 ShadowDirection{1, -1, 1};
    float ShadowFallOff = 0.6f;
    Color ShadowColor{0, 0, 0, 0.6f};
    Vector3 LitDir{0, 0, 0};
    Color LitColor{0, 0, 0, 0};
    float LitIntensity = 1;
    Vector3 BackPos{1, 0, 1};
    Color BackColor{0, 0, 0, 0};
    float BackIntensity = 1;
    Color BattleEnvColor{1, 1, 1, 1};
    float BattleEnvIntensity = 1;
    float BattleRefIntensity = 1;
    LightShadows shadowType = LightShadows::Hard;
    float shadowStrength = 1;
    // -1: from the quality settings.
    int shadowResolution = -1;
    float shadowBias = 0;
    float shadowNormalBias = 0;
    float shadowNearPlane = 0;

    // Throws std::invalid_argument for another type or a field of the wrong shape.
    static std::shared_ptr<ZqActorProfile> FromDataAsset(const content::DataAsset& asset, std::string name = {});

    // Writes the light, back light and environment values (the battle ones
    // for a battle actor, which then keeps its "_EnvRotator") and the
    // spherical harmonics as "c0", "c1", ... into the material; without
    // harmonics, the line "<name> sh is null !!!" goes to the engine log.
    void WriteTo(Material& material, bool isBattle) const;
};

// The profile shared by simple characters; only its presence is checked.
struct ZqCommonActorProfile {
    static constexpr const char* kTypeName = "ZqCommonActorProfile";
    Vector3 LitDir_HeroInfo{0, 0, 0};
    Vector3 LitDir_Battle{0, 0, 0};
    std::vector<Vector4> SHParam;
};

} // namespace zq
