#pragma once
#include "core/json/fast_json.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::content {
class DataAsset;
}

namespace zq::minigame {

// The hero catalogue the authors fill in (a data asset of type "HeroData"):
// entry 0 is always owned.
struct HeroData {
    enum class TypeUnlock { DAILYREWARD = 0, COIN = 1 };
    ZQ_JSON_NESTED_ENUM(TypeUnlock, DAILYREWARD, COIN)
    struct Info {
        std::string itemName;
        std::string nameSkin;
        std::string nameSkinSword;
        TypeUnlock typeUnlock = TypeUnlock::DAILYREWARD;
        int price = 0;
        ZQ_JSON_RECORD(Info, itemName, nameSkin, nameSkinSword, typeUnlock, price)
    };
    std::vector<Info> infos;
    ZQ_JSON_RECORD(HeroData, infos)

    // From a data asset's fields ({"infos": [...]}); throws a JsonError kind
    // for fields of the wrong shape.
    static std::shared_ptr<HeroData> FromFields(std::string_view fieldsJson);
    // From a data asset of type "HeroData"; throws std::invalid_argument for
    // another type, a JsonError kind for fields of the wrong shape.
    static std::shared_ptr<HeroData> FromDataAsset(const content::DataAsset& asset);
};

// The achievement catalogue (a data asset of type "DataAchievement"): each
// entry's tiers, "xx" in its description standing for the required number.
struct DataAchievement {
    struct Content {
        int numberReward = 0;
        int numberRequire = 0;
        ZQ_JSON_RECORD(Content, numberReward, numberRequire)
    };
    struct Info {
        std::string des;
        std::string name;
        std::vector<Content> contents;
        ZQ_JSON_RECORD(Info, des, name, contents)
    };
    std::vector<Info> infos;
    ZQ_JSON_RECORD(DataAchievement, infos)

    static std::shared_ptr<DataAchievement> FromFields(std::string_view fieldsJson);
    // From a data asset of type "DataAchievement" (as HeroData's).
    static std::shared_ptr<DataAchievement> FromDataAsset(const content::DataAsset& asset);
};

} // namespace zq::minigame
