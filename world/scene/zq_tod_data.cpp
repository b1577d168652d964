/*
 * Builds time-of-day values from a generic data asset. The asset's type is checked first, then the
 * fields are read by name into a new object and the light probes are unpacked from nested arrays.
 * A field of the wrong shape raises Bad, which is turned into std::invalid_argument with the type
 * name in front, so a half-filled object never reaches the caller.
 */
#include "world/scene/zq_tod_data.h"

#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"

#include <stdexcept>

namespace zq {

using namespace content::fields;

namespace {

// The outer index is the channel and the inner one the coefficient: v[2][8] lands in sh(2, 8).
SphericalHarmonicsL2 probeOf(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) throw Bad("a light probe is not three channels of nine numbers");
    SphericalHarmonicsL2 sh;
    for (int ch = 0; ch < 3; ++ch) {
        const auto& row = v[static_cast<std::size_t>(ch)];
        if (!row.is_array() || row.size() != 9) throw Bad("a light probe channel is not nine numbers");
        for (int k = 0; k < 9; ++k) sh(ch, k) = number(row[static_cast<std::size_t>(k)], "LightProbes");
    }
    return sh;
}

} // namespace

std::shared_ptr<ZqTODData> ZqTODData::FromDataAsset(const content::DataAsset& asset) {
    if (asset.type != kTypeName)
        throw std::invalid_argument("a data asset of the type " + asset.type + " is not a " + kTypeName);
    auto d = std::make_shared<ZqTODData>();
    const auto& f = asset.fields;
    try {
        readFloat(f, "GI_Intensity", d->GI_Intensity);
        readBool(f, "EnableFog", d->EnableFog);
        readFloat(f, "FogStart", d->FogStart);
        readFloat(f, "FogEnd", d->FogEnd);
        readFloat(f, "FogBottom", d->FogBottom);
        readFloat(f, "FogTop", d->FogTop);
        readColor(f, "FogColor", d->FogColor);
        readFloat(f, "ShadowSoftness", d->ShadowSoftness);
        readFloat(f, "SH_Intensity", d->SH_Intensity);
        readColor(f, "TopColor", d->TopColor);
        readColor(f, "BottomColor", d->BottomColor);
        // An absent list leaves LightProbes empty, and ZqTODMgr then leaves the ambient light
        // alone.
        if (auto* probes = field(f, "LightProbes")) {
            if (!probes->is_array()) throw Bad("LightProbes is not a list");
            for (auto& p : *probes) d->LightProbes.push_back(probeOf(p));
        }
    } catch (const Bad& e) {
        throw std::invalid_argument(std::string(kTypeName) + ": " + e.what());
    }
    return d;
}

} // namespace zq
