/*
 * Loads the mini-game's progress into the live controller when it wakes, counts achievement
 * progress in memory and writes the values back to the preference store. Loading makes fresh
 * records, lays the stored JSON over them and ends with a snapshot. NeedsSave compares the present
 * values with that snapshot, so other code can change coins or lists directly without reporting
 * it. SaveData only fills the store and marks it written; EndOfFrameSave then brings it to the
 * disk.
 */
#include "minigame/save/data_controller.h"

#include "minigame/save/data_param.h"
#include "minigame/save/end_of_frame_save.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <string>

namespace zq::minigame {

void DataController::awake() {
    if (instance()) return;
    SetInstance(this);
    Utils::HoldProcessValues();
    Engine::current().scenes().dontDestroyOnLoad(transform().root().gameObject());
    // Called for its side effect: the first use registers the end-of-frame step, without which
    // later changes would not be noticed.
    EndOfFrameSave::current();
    LoadData();
}

void DataController::LoadData() {
    PlayerPrefs& p = Engine::current().prefs();
    DataParam::currentHero = p.GetInt(DataParam::CURRENTHERO, 0);
    Utils::currentCoin = p.GetInt(DataParam::TOTALCOIN, 0);
    LoadHero();
    LoadAchievment();
    LoadCastle();
    // A hero the catalogue does not have, or one not owned, is not selected.
    const int hero = DataParam::currentHero;
    // The hero list must be loaded by now. With three heroes, a stored index of 3 fails the range
    // test before it could be used to read the list.
    if (hero < 0 || hero >= static_cast<int>(savehero.size()) || !savehero[static_cast<std::size_t>(hero)].unlock)
        DataParam::currentHero = 0;
    // Set last, after the corrections above, so the snapshot describes the values as they are
    // really used.
    loaded_ = true;
    stored_ = snapshot();
}

// Fills records the caller has already made, position by position, and never changes the list's
// length. With 5 records and 3 stored elements, records 3 and 4 stay fresh; with 7 stored
// elements, the last two are ignored.
template <class Record>
void DataController::loadList(std::string_view key, std::vector<Record>& list, std::string& text) {
    text = Engine::current().prefs().GetString(key, "");
    if (text.empty()) return;
    // The false turns exceptions off, so malformed text comes back as a discarded value that the
    // next test catches.
    jData = nlohmann::json::parse(text, nullptr, false);
    if (jData.is_discarded() || !jData.is_array()) {
        EngineLog::instance().error(std::string(key) + ": the stored list is not a JSON array; fresh records kept");
        jData = nullptr;
        return;
    }
    // Elements past the list have no record to fill.
    const std::size_t n = std::min(list.size(), jData.size());
    for (std::size_t i = 0; i < n; ++i) {
        const nlohmann::json& element = jData[i];
        if (element.is_null()) continue;
        // The try sits inside the loop so that one bad element costs only its own record and the
        // rest still load.
        try {
            if (!element.is_object()) throw std::runtime_error("not an object");
            list[i] = FastJson::Deserialize<Record>(element.dump());
        } catch (const std::exception& e) {
            list[i] = Record{};
            EngineLog::instance().warning(std::string(key) + "[" + std::to_string(i) +
                                          "] is not a record of the list, kept fresh: " + e.what());
        }
    }
}

void DataController::LoadHero() {
    const std::size_t n = heroData ? heroData->infos.size() : 0;
    // Records are appended, so index i matches catalogue entry i only if the list was empty
    // before. The same holds for the other two lists.
    savehero.insert(savehero.end(), n, SaveHero{});
    loadList(DataParam::SAVEHERO, savehero, strHero);
    // Done after the stored list is read, so a stored false cannot lock the first hero.
    if (!savehero.empty()) savehero[0].unlock = true;
}

void DataController::LoadAchievment() {
    const std::size_t n = dataAchievement ? dataAchievement->infos.size() : 0;
    saveDataAchievement.insert(saveDataAchievement.end(), n, SaveDataAchievement{});
    loadList(DataParam::SAVEACHIEVEMENT, saveDataAchievement, strAchievement);
}

void DataController::LoadCastle() {
    DataParam::currentLevelCastle =
        std::clamp(Engine::current().prefs().GetInt(DataParam::CURRENTLEVELCASTLE, 0), 0, kCastlePieces - 1);
    saveCastle.insert(saveCastle.end(), kCastlePieces, SaveCastle{});
    loadList(DataParam::SAVECASTLE, saveCastle, strCastle);
}

// The new snapshot makes NeedsSave false again, and markWritten is what lets EndOfFrameSave go on
// to the disk.
void DataController::SaveData() {
    PlayerPrefs& p = Engine::current().prefs();
    p.SetString(DataParam::SAVEHERO, FastJson::Serialize(savehero));
    p.SetString(DataParam::SAVEACHIEVEMENT, FastJson::Serialize(saveDataAchievement));
    p.SetInt(DataParam::CURRENTHERO, DataParam::currentHero);
    p.SetString(DataParam::SAVECASTLE, FastJson::Serialize(saveCastle));
    p.SetInt(DataParam::CURRENTLEVELCASTLE, DataParam::currentLevelCastle);
    p.SetInt(DataParam::TOTALCOIN, Utils::currentCoin);
    stored_ = snapshot();
    EndOfFrameSave::current().markWritten();
}

void DataController::DoAchievment(int index, int add) {
    const bool known = index >= 0 && static_cast<std::size_t>(index) < saveDataAchievement.size() &&
                       dataAchievement && static_cast<std::size_t>(index) < dataAchievement->infos.size() &&
                       !dataAchievement->infos[static_cast<std::size_t>(index)].contents.empty();
    if (!known) {
        EngineLog::instance().warning("DoAchievment: no achievement with tiers at index " + std::to_string(index));
        return;
    }
    SaveDataAchievement& entry = saveDataAchievement[static_cast<std::size_t>(index)];
    // While a reward waits, further progress is dropped rather than carried over.
    if (entry.pass) return;
    entry.currentNumber += add;
    const auto& tiers = dataAchievement->infos[static_cast<std::size_t>(index)].contents;
    // Past the last tier the last one is evaluated again and again.
    currentLevel = std::clamp(entry.currentLevel, 0, static_cast<int>(tiers.size()) - 1);
    // With tiers requiring 10 and 20, a level of 5 is clamped to 1, so 20 is the target; a count
    // of 18 plus 2 reaches it and sets pass.
    if (entry.currentNumber >= tiers[static_cast<std::size_t>(currentLevel)].numberRequire) entry.pass = true;
}

bool DataController::CheckWarningAchievement() {
    checkAchi = std::any_of(saveDataAchievement.begin(), saveDataAchievement.end(),
                            [](const SaveDataAchievement& a) { return a.pass; });
    return checkAchi;
}

float DataController::AchievementBar(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= saveDataAchievement.size() || !dataAchievement ||
        static_cast<std::size_t>(index) >= dataAchievement->infos.size())
        return 0;
    const auto& tiers = dataAchievement->infos[static_cast<std::size_t>(index)].contents;
    if (tiers.empty()) return 0;
    const SaveDataAchievement& entry = saveDataAchievement[static_cast<std::size_t>(index)];
    const int t = std::clamp(entry.currentLevel, 0, static_cast<int>(tiers.size()) - 1);
    const int require = tiers[static_cast<std::size_t>(t)].numberRequire;
    // Also keeps the division below from meeting a zero.
    if (require <= 0) return 1;
    // Cast before dividing, as whole numbers would drop the fraction: 15 of 20 gives 0.75, and 25
    // of 20 is held at 1.
    return std::clamp(static_cast<float>(entry.currentNumber) / static_cast<float>(require), 0.0f, 1.0f);
}

DataController::Snapshot DataController::snapshot() const {
    return {Utils::currentCoin, DataParam::currentHero, DataParam::currentLevelCastle, savehero,
            saveDataAchievement, saveCastle};
}

bool DataController::NeedsSave() const {
    // Asked at the end of every frame: compared in place, nothing copied.
    if (!loaded_ || !isLive()) return false;
    // The plain numbers come first, so the lists are compared only when those are equal.
    return Utils::currentCoin != stored_.coins || DataParam::currentHero != stored_.hero ||
           DataParam::currentLevelCastle != stored_.castleLevel || savehero != stored_.heroes ||
           saveDataAchievement != stored_.achievements || saveCastle != stored_.castle;
}

void DataController::onApplicationPause(bool paused) {
    if (!paused || !isLive()) return;
    // SaveData marks the store written even if nothing changed, so saveNow always goes on to the
    // disk. It runs here because a paused application may not reach another end of frame.
    SaveData();
    EndOfFrameSave::current().saveNow();
}

void DataController::onApplicationFocus(bool focus) {
    if (focus || !isLive()) return;
    SaveData();
    EndOfFrameSave::current().saveNow();
}

} // namespace zq::minigame
