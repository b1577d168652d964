/*
 * Builds a lighting profile from the named fields of a data asset and writes it into materials.
 * FromDataAsset checks the asset's type, then reads field by field into a new profile. WriteTo
 * copies the light and environment part into shader properties, choosing the ordinary or the
 * battle values; the shadow settings and LitDir are read here but not written by it.
 */
#include "world/actors/zq_actor_profile.h"

#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/base/log.h"
#include "platform/render/material.h"

#include <stdexcept>

namespace zq {

using namespace content::fields;

std::shared_ptr<ZqActorProfile> ZqActorProfile::FromDataAsset(const content::DataAsset& asset, std::string name) {
    if (asset.type != kTypeName)
        throw std::invalid_argument("a data asset of the type " + asset.type + " is not a " + kTypeName);
    auto p = std::make_shared<ZqActorProfile>();
    // An empty name falls back to the asset's own. WriteTo puts this name in its log line, so it
    // should identify the profile.
    p->name = name.empty() ? asset.name : std::move(name);
    const auto& f = asset.fields;
    // A field of the wrong shape raises Bad, which is turned into std::invalid_argument below; the
    // partly filled profile is dropped and never reaches the caller.
    try {
        readColor(f, "EnvColor", p->EnvColor);
        readFloat(f, "EnvAngle", p->EnvAngle);
        readFloat(f, "EnvAutoRotation", p->EnvAutoRotation);
        readFloat(f, "EnvIntensity", p->EnvIntensity);
        readFloat(f, "RefIntensity", p->RefIntensity);
        // A missing or null field leaves the optional unset, which WriteTo reports as an error. An
        // empty list is stored as a list, and WriteTo then writes no coefficients and logs
        // nothing.
        if (auto* sh = field(f, "SHParam"); sh && !sh->is_null()) {
            if (!sh->is_array()) throw Bad("SHParam is not a list");
            std::vector<Vector4> list;
            for (auto& v : *sh) list.push_back(vector4(v, "SHParam"));
            p->SHParam = std::move(list);
        }
        readBool(f, "useSceneLightShadow", p->useSceneLightShadow);
        readVector3(f, "ShadowDirection", p->ShadowDirection);
        readFloat(f, "ShadowFallOff", p->ShadowFallOff);
        readColor(f, "ShadowColor", p->ShadowColor);
        readVector3(f, "LitDir", p->LitDir);
        readColor(f, "LitColor", p->LitColor);
        readFloat(f, "LitIntensity", p->LitIntensity);
        readVector3(f, "BackPos", p->BackPos);
        readColor(f, "BackColor", p->BackColor);
        readFloat(f, "BackIntensity", p->BackIntensity);
        readColor(f, "BattleEnvColor", p->BattleEnvColor);
        readFloat(f, "BattleEnvIntensity", p->BattleEnvIntensity);
        readFloat(f, "BattleRefIntensity", p->BattleRefIntensity);
        readEnum(f, "shadowType", p->shadowType,
                 {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
        readFloat(f, "shadowStrength", p->shadowStrength);
        readInt(f, "shadowResolution", p->shadowResolution);
        readFloat(f, "shadowBias", p->shadowBias);
        readFloat(f, "shadowNormalBias", p->shadowNormalBias);
        readFloat(f, "shadowNearPlane", p->shadowNearPlane);
    } catch (const Bad& e) {
        throw std::invalid_argument(std::string(kTypeName) + ": " + e.what());
    }
    return p;
}

void ZqActorProfile::WriteTo(Material& m, bool isBattle) const {
    m.SetColor("_LitColor", LitColor);
    m.SetFloat("_LitIntensity", LitIntensity);
    m.SetVector("_BackPos", {BackPos.x, BackPos.y, BackPos.z, 0});
    m.SetColor("_BackColor", BackColor);
    m.SetFloat("_BackIntensity", BackIntensity);
    m.SetFloat("_EnvIntensity", isBattle ? BattleEnvIntensity : EnvIntensity);
    m.SetFloat("_RefIntensity", isBattle ? BattleRefIntensity : RefIntensity);
    m.SetColor("_EnvColor", isBattle ? BattleEnvColor : EnvColor);
    if (!isBattle) m.SetFloat("_EnvRotator", EnvAngle);
    // The light and environment values are already in the material at this point; only the
    // harmonics are left out.
    if (!SHParam) {
        EngineLog::instance().error(name + " sh is null !!!");
        return;
    }
    // Nine entries write "c0" to "c8". A shorter list leaves the material's later coefficients at
    // their previous values.
    for (std::size_t i = 0; i < SHParam->size(); ++i) m.SetVector("c" + std::to_string(i), (*SHParam)[i]);
}

} // namespace zq
