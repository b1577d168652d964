#pragma once
#include "core/common/component_instance.h"
#include "minigame/save/hero_data.h"
#include "minigame/save/save_records.h"
#include "platform/engine/component.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq::minigame {

// The save controller: heroes owned, achievement progress and castle pieces
// as three lists, loaded once when the live one is created and stored with
// the coins, the selected hero and the castle level. Only the live instance
// (the first one created while none is live) loads and saves; it keeps its
// object across scene loads, so a scene change never reloads the stored
// coins over those in memory. Its changes reach the store at the end of the
// frame (EndOfFrameSave), and at once when the application pauses or loses
// focus.
class DataController final : public Component, public ComponentInstance<DataController> {
public:
    static constexpr int kCastlePieces = 27;

    DataController() = default;
    DataController(std::shared_ptr<HeroData> heroes, std::shared_ptr<DataAchievement> achievements)
        : heroData(std::move(heroes)), dataAchievement(std::move(achievements)) {}
    DataController(const DataController&) = default;
    const char* typeName() const override { return "DataController"; }

    // The live controller, or null.
    static DataController* instance() { return Instance(); }

    std::vector<SaveDataAchievement> saveDataAchievement;
    std::shared_ptr<HeroData> heroData;
    std::shared_ptr<DataAchievement> dataAchievement;
    std::vector<SaveHero> savehero;
    std::vector<SaveCastle> saveCastle;
    // The texts last read for the three lists, and the tree last parsed.
    std::string strHero, strAchievement, strCastle;
    nlohmann::json jData;
    // The tier DoAchievment evaluated last.
    int currentLevel = 0;
    bool checkAchi = false;

    void LoadData();
    void LoadHero();
    void LoadAchievment();
    void LoadCastle();
    void SaveData();
    // Counts progress on one achievement; an index outside the list or an
    // entry without tiers counts nothing (one warning).
    void DoAchievment(int index, int add);
    // Whether any achievement's reward waits; kept in checkAchi.
    bool CheckWarningAchievement();
    // Progress of an achievement's current tier in [0, 1]; full for a
    // requirement of 0 or less, 0 for an index outside the list.
    float AchievementBar(int index) const;
    // Whether coins, hero, castle level or a list differ from the store's.
    bool NeedsSave() const;
    bool isLive() const { return instance() == this; }

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focus) override;

private:
    struct Snapshot {
        int coins = 0, hero = 0, castleLevel = 0;
        std::vector<SaveHero> heroes;
        std::vector<SaveDataAchievement> achievements;
        std::vector<SaveCastle> castle;
    };
    Snapshot snapshot() const;
    template <class Record>
    void loadList(std::string_view key, std::vector<Record>& list, std::string& text);

    bool loaded_ = false;
    Snapshot stored_;
};

} // namespace zq::minigame
