/*
 * Builds the two catalogues from JSON, given either as field text or inside a data asset whose
 * type is checked first. Both ways end in the same deserialising step, so they accept the same
 * shapes.
 */
#include "minigame/save/hero_data.h"

#include "platform/content/data_asset.h"

#include <stdexcept>

namespace zq::minigame {

namespace {
// Returns the very asset it was given, so the check can sit inside the call that reads the fields,
// and a mismatch throws before parsing starts.
const content::DataAsset& ofType(const content::DataAsset& asset, std::string_view type) {
    if (asset.type != type)
        throw std::invalid_argument("a data asset of type " + asset.type + " is not a " + std::string(type));
    return asset;
}
} // namespace

std::shared_ptr<HeroData> HeroData::FromFields(std::string_view fieldsJson) {
    return std::make_shared<HeroData>(FastJson::Deserialize<HeroData>(fieldsJson));
}

std::shared_ptr<DataAchievement> DataAchievement::FromFields(std::string_view fieldsJson) {
    return std::make_shared<DataAchievement>(FastJson::Deserialize<DataAchievement>(fieldsJson));
}

std::shared_ptr<HeroData> HeroData::FromDataAsset(const content::DataAsset& asset) {
    return FromFields(ofType(asset, "HeroData").fieldsText());
}

std::shared_ptr<DataAchievement> DataAchievement::FromDataAsset(const content::DataAsset& asset) {
    return FromFields(ofType(asset, "DataAchievement").fieldsText());
}

} // namespace zq::minigame
