#include "minigame/save/hero_data.h"

namespace zq::minigame {

std::shared_ptr<HeroData> HeroData::FromFields(std::string_view fieldsJson) {
    return std::make_shared<HeroData>(FastJson::Deserialize<HeroData>(fieldsJson));
}

std::shared_ptr<DataAchievement> DataAchievement::FromFields(std::string_view fieldsJson) {
    return std::make_shared<DataAchievement>(FastJson::Deserialize<DataAchievement>(fieldsJson));
}

} // namespace zq::minigame
