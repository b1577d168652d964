#pragma once
#include <array>
#include <string>
#include <string_view>

namespace zq {
class PlayerPrefs;
}

namespace zq::minigame {

// The mini-game's stored settings: the values it keeps in memory for the
// whole process and the operations that read and write them in the engine's
// preference store (Engine::prefs(), as they are: no escaping). A write "at
// once" changes the store in memory and asks for the end-of-frame save
// (EndOfFrameSave), so the value reaches the disk when the frame ends.
// Dates are the engine's wall clock, local.
class Utils {
public:
    static constexpr std::string_view GAME_KEY = "com.pinquest.puzzle.action";
    static constexpr std::string_view LEVEL_KEY = "com.pinquest.puzzle.action.level";
    static constexpr std::string_view QUALITY_IMAGE = "com.pinquest.puzzle.action.quality.image";
    static constexpr std::string_view CHANGE_SOUND = "com.pinquest.puzzle.action.change.sound";
    static constexpr std::string_view CHANGE_MUSIC = "com.pinquest.puzzle.action.change.music";
    static constexpr std::string_view CHANGE_VIBRATE = "com.pinquest.puzzle.action.change.vibrate";
    static constexpr std::string_view KEY_CURRENT_DAILY_GIFT = "com.pinquest.puzzle.action.KEY_CURRENT_DAILY_GIFT";
    static constexpr std::string_view KEY_DAILY_REWARD = "com.pinquest.puzzle.action.KEY_DAILY_REWARD";
    static constexpr std::string_view KEY_SKIN_SWORD = "com.pinquest.puzzle.action.skin.hero.sword";
    static constexpr std::string_view KEY_SKIN_NORMAL = "com.pinquest.puzzle.action.skin.hero.normal";
    static constexpr std::string_view REAL_INDEX_LEVEL_PLAY = "real_index_level_play";
    // Declared and never used.
    static constexpr std::string_view COIN_KEY = "com.pinquest.puzzle.action.coin";
    static constexpr std::string_view KEY_PLAYER_SKIN = "com.pinquest.puzzle.action.player.skin";
    static constexpr std::string_view KEY_HERO_SELECTED = "com.pinquest.puzzle.action.hero.selected";
    static constexpr std::string_view DEFAULT_SKIN_SWORD = "kiem";

    // Play constants: the coins of a won level and the tags the play rules
    // compare objects with (the project's tag list holds each).
    static constexpr int BASE_COIN = 100;
    static constexpr std::string_view TAG_STICKBARRIE = "StickBarrie";
    static constexpr std::string_view TAG_LAVA = "Trap_Lava";
    static constexpr std::string_view TAG_GAS = "Trap_Gas";
    static constexpr std::string_view TAG_WIN = "Tag_Win";
    static constexpr std::string_view TAG_STONE = "Tag_Stone";
    static constexpr std::string_view TAG_CHEST = "Chest";
    static constexpr std::string_view TAG_WALL_BOTTOM = "Wall_Bottom";
    static constexpr std::string_view TAG_SWORD = "Sword";
    static constexpr std::string_view Tag_MetaballLiquid_0 = "Metaball_liquid";
    static constexpr std::string_view Tag_StickBarrie_1 = "StickBarrie";
    static constexpr std::string_view Tag_TrapLava_2 = "Trap_Lava";
    static constexpr std::string_view Tag_Win_3 = "Tag_Win";
    static constexpr std::string_view Tag_TagStone_4 = "Tag_Stone";
    static constexpr std::string_view Tag_WallBottom_5 = "Wall_Bottom";
    static constexpr std::string_view Tag_Water_6 = "Water";
    static constexpr std::string_view Tag_Sword_7 = "Sword";
    static constexpr std::string_view Tag_BodyPlayer_8 = "BodyPlayer";
    static constexpr std::string_view Tag_GroundPlayer_9 = "GroundPlayer";
    static constexpr std::string_view Tag_Chan_10 = "Chan";
    static constexpr std::string_view Tag_Chest_11 = "Chest";
    static constexpr std::string_view Tag_ChangeDir_12 = "ChangeDir";
    static constexpr std::string_view Tag_TrapGas_13 = "Trap_Gas";
    static constexpr std::string_view Tag_Rope_14 = "Rope";
    static constexpr std::string_view Tag_TrapOther_15 = "Trap_Other";
    static constexpr std::string_view Tag_Arrow_16 = "arrow";

    // Quality names and levels (stored and shown; nothing else reads them).
    static constexpr std::string_view QUAL_VERY_HEIGHT = "Very High";
    static constexpr std::string_view QUAL_HEIGHT = "High";
    static constexpr std::string_view QUAL_MEDIUM = "Medium";
    static constexpr std::string_view QUAL_LOW = "Low";
    enum class QUAL_IMAGE : int { VERY_LOW = 0, LOW = 1, MEDIUM = 2, HEIGH = 3, VERY_HEIGH = 4, ULTRA = 5 };
    // Layer roles by the mini-game's layer names, looked up in the engine's
    // layer list by LookUpLayerRoles() (-1 before, and for a name the list
    // lacks). The numbers in the names are the mini-game's own project's; a
    // host's list may place the names elsewhere. The play rules use the
    // layer masks their templates carry instead.
    static inline int Layer_LavaStone_9 = -1;
    static inline int Layer_MapObject_10 = -1;
    static inline int Layer_Gems_11 = -1;
    static inline int Layer_StickBarrie_12 = -1;
    static inline int Layer_Player_13 = -1;
    static inline int Layer_Lava_14 = -1;
    static inline int Layer_Enemy_15 = -1;
    static inline int Layer_Hostage_16 = -1;
    static inline int Layer_Trap_17 = -1;
    static inline int Layer_Rope_19 = -1;
    static inline int Layer_Sword_20 = -1;
    static inline int Layer_DetectedGem_21 = -1;
    static inline int Layer_GroundPlayer_22 = -1;
    static inline int Layer_GroundEnemy_23 = -1;
    static inline int Layer_Gas_24 = -1;
    static inline int Layer_Arrow_25 = -1;
    static inline int Layer_Chest_26 = -1;
    // Fills the layer roles from the current engine's layer names; the play
    // and the stored settings call it when they start.
    static void LookUpLayerRoles();

    // The project's layer collision matrix is a setting (Settings/physics2d.json).
    static void SetLayerCollisionMartrix() {}

    // Process-wide values (resetSingletons() restores these initial ones).
    // The zero-based level to play next ("LEVEL " and the index plus one).
    static inline int LEVEL_INDEX = 0;
    static inline int currentCoin = 0;
    static inline bool useMediumImage = false;
    static inline bool isSoundOn = false;
    static inline bool isMusicOn = false;
    static inline bool isVibrateOn = false;
    // The gift day claimed next, 1 to 7 (8 after the day-7 claim, for the run).
    static inline int curDailyGift = 0;
    // A coin gift was taken in this run; never stored.
    static inline bool cantakegiftdaily = false;
    static inline std::string skinSword;

    // Reads the level, the four switches, the sword skin and the gift day. A
    // stored gift day outside 1..7 loads as 1 and a negative level as 0.
    static void LoadGameData();
    static void SaveLevel();
    static void SaveGameData() { SaveLevel(); }
    static void SaveImageSeting();
    static void ChangeSound();
    static void ChangeMusic();
    static void ChangeVibrate();
    static void SaveDailyGift();

    // The stored date text of the last claim ("" when none).
    static std::string SReward();
    // Whether the gift was claimed today (the stored text is today's).
    static bool IsClaimReward();
    // Stores today's date text as the last claim.
    static void HasClaimReward();
    // Today's date text: day and month without leading zeros, "5_3" for the
    // fifth of March, from one reading of the clock. It carries no year.
    static std::string TodayText();

    static std::string GetCurSkinSword();
    static void SetSkinNormal(std::string_view skinName);
    static void SetSkinSword(std::string_view skinName);

    static int RealLevelIndex();
    static void SetRealLevelIndex(int index);

    static void ResetValues();
    // Registers the reset of the mini-game's process-wide values (Utils,
    // DataParam, MiniGameFlags) with resetSingletons(), once.
    static void HoldProcessValues();

private:
    static std::array<int*, 17> layerRoles();
    static PlayerPrefs& store();
    static void writeInt(std::string_view key, int value);
};

} // namespace zq::minigame
