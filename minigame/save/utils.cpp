/*
 * Moves the mini-game's settings between static variables and the engine's preference store.
 * LoadGameData() fills the variables, and the save methods write single values back and mark the
 * store as written, so that the end-of-frame save picks them up. Access to the store goes through
 * store(), which first makes sure that the static values are registered for reset and needs a
 * current engine.
 */
#include "minigame/save/utils.h"

#include "core/common/singleton_registry.h"
#include "minigame/save/data_param.h"
#include "minigame/save/end_of_frame_save.h"
#include "minigame/save/mini_game_flags.h"
#include "platform/engine/engine.h"
#include "platform/render/layer_mask.h"

#include <iterator>
#include <mutex>
#include <tuple>
#include <type_traits>

namespace zq::minigame {

// Restores the static initial values, which are not the first-run defaults: sound and music become
// false and the gift day 0 until LoadGameData() runs.
void Utils::ResetValues() {
    LEVEL_INDEX = 0;
    currentCoin = 0;
    useMediumImage = false;
    isSoundOn = false;
    isMusicOn = false;
    isVibrateOn = false;
    curDailyGift = 0;
    cantakegiftdaily = false;
    skinSword.clear();
    for (int* role : layerRoles()) *role = -1;
}

// Names and roles are paired by position: index 14 is "Gas" here and Layer_Gas_24 in layerRoles().
void Utils::LookUpLayerRoles() {
    static constexpr std::string_view kNames[] = {"Actor", "HighlightActor", "UISkillActor", "Ground",
                                                  "DialogueActor", "LandFog", "Enemy", "Hostage", "Trap",
                                                  "Rope", "Sword", "DetectedGem", "GroundPlayer", "GroundEnemy",
                                                  "Gas", "Arrow", "Chest"};
    const auto roles = layerRoles();
    // This catches a difference in length only. Swapping two names compiles and gives both roles
    // the wrong layer, so both lists must be edited together.
    static_assert(std::size(kNames) == std::tuple_size_v<std::decay_t<decltype(roles)>>);
    for (std::size_t i = 0; i < roles.size(); ++i) *roles[i] = LayerMask::NameToLayer(kNames[i]);
}

std::array<int*, 17> Utils::layerRoles() {
    return {&Layer_LavaStone_9, &Layer_MapObject_10, &Layer_Gems_11, &Layer_StickBarrie_12, &Layer_Player_13,
            &Layer_Lava_14, &Layer_Enemy_15, &Layer_Hostage_16, &Layer_Trap_17, &Layer_Rope_19, &Layer_Sword_20,
            &Layer_DetectedGem_21, &Layer_GroundPlayer_22, &Layer_GroundEnemy_23, &Layer_Gas_24, &Layer_Arrow_25,
            &Layer_Chest_26};
}

void Utils::HoldProcessValues() {
    static std::once_flag once;
    // The flag lasts for the whole process, so the three resets are registered once however many
    // engines come and go.
    std::call_once(once, [] {
        detail::registerSingletonReset(&Utils::ResetValues);
        detail::registerSingletonReset(&DataParam::Reset);
        detail::registerSingletonReset(&MiniGameFlags::Reset);
    });
}

PlayerPrefs& Utils::store() {
    HoldProcessValues();
    return Engine::current().prefs();
}

// The mark is what asks for the save at the end of the frame; a SetInt() without it would change
// only the store in memory.
void Utils::writeInt(std::string_view key, int value) {
    store().SetInt(key, value);
    EndOfFrameSave::current().markWritten();
}

// Needs a current engine. It can be called again at any time and then replaces unsaved changes to
// these variables with the stored values. The coins are not read here.
void Utils::LoadGameData() {
    LookUpLayerRoles();
    PlayerPrefs& p = store();
    LEVEL_INDEX = p.GetInt(LEVEL_KEY, 0);
    if (LEVEL_INDEX < 0) LEVEL_INDEX = 0;
    useMediumImage = p.GetInt(QUALITY_IMAGE, 0) != 0;
    isSoundOn = p.GetInt(CHANGE_SOUND, 1) != 0;
    isMusicOn = p.GetInt(CHANGE_MUSIC, 1) != 0;
    isVibrateOn = p.GetInt(CHANGE_VIBRATE, 0) != 0;
    skinSword = GetCurSkinSword();
    curDailyGift = p.GetInt(KEY_CURRENT_DAILY_GIFT, 1);
    // Day 8 (saved right after the day-7 claim) starts the cycle again; a
    // value that no day of the cycle has does too.
    if (curDailyGift > 7 || curDailyGift < 1) curDailyGift = 1;
}

void Utils::SaveLevel() { writeInt(LEVEL_KEY, LEVEL_INDEX); }
void Utils::SaveImageSeting() { writeInt(QUALITY_IMAGE, useMediumImage ? 1 : 0); }
void Utils::ChangeSound() { writeInt(CHANGE_SOUND, isSoundOn ? 1 : 0); }
void Utils::ChangeMusic() { writeInt(CHANGE_MUSIC, isMusicOn ? 1 : 0); }
void Utils::ChangeVibrate() { writeInt(CHANGE_VIBRATE, isVibrateOn ? 1 : 0); }
void Utils::SaveDailyGift() { writeInt(KEY_CURRENT_DAILY_GIFT, curDailyGift); }

std::string Utils::TodayText() {
    // Day and month come from one reading, so midnight cannot fall between them and mix two dates.
    const DateTime now = Engine::current().wallClock().local();
    return std::to_string(now.day) + "_" + std::to_string(now.month);
}

std::string Utils::SReward() { return store().GetString(KEY_DAILY_REWARD, ""); }

// With no claim stored SReward() is empty, which a date text never is, so the answer is false.
bool Utils::IsClaimReward() { return TodayText() == SReward(); }

void Utils::HasClaimReward() {
    store().SetString(KEY_DAILY_REWARD, TodayText());
    EndOfFrameSave::current().markWritten();
}

// Reads the store, not skinSword, and falls back to the default skin when nothing is stored.
std::string Utils::GetCurSkinSword() { return store().GetString(KEY_SKIN_SWORD, DEFAULT_SKIN_SWORD); }

void Utils::SetSkinNormal(std::string_view skinName) {
    store().SetString(KEY_SKIN_NORMAL, skinName);
    EndOfFrameSave::current().markWritten();
}

void Utils::SetSkinSword(std::string_view skinName) {
    store().SetString(KEY_SKIN_SWORD, skinName);
    EndOfFrameSave::current().markWritten();
}

int Utils::RealLevelIndex() { return store().GetInt(REAL_INDEX_LEVEL_PLAY, 0); }

void Utils::SetRealLevelIndex(int index) { writeInt(REAL_INDEX_LEVEL_PLAY, index); }

} // namespace zq::minigame
