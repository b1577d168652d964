/*
 * The tests run Utils and DataController against a temporary engine and its preference store: they
 * put values in the store, let LoadGameData() or a new controller read them, change the static
 * values and check memory, store or file. Those statics outlive an engine, so the fixture resets
 * them around each test. Memory reaches the store through SaveData(), a stepped frame, a pause or
 * a loss of focus. Where a test speaks of the disk it opens a second PlayerPrefs over prefs.dat,
 * because the engine's own would also show values not yet written out.
 */
#include "core/common/singleton_registry.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/end_of_frame_save.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/data_asset.h"
#include "minigame/save/data_controller_reader.h"
#include "platform/engine/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/engine/transform.h"

#include "platform/render/layer_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// Index 0 is the starting hero. The last one is unlocked by DAILYREWARD instead of COIN, so both
// kinds pass through the parser. Stored hero lists and the stored current hero refer to these
// entries by position, 0 to 5.
std::shared_ptr<HeroData> sixHeroes() {
    return HeroData::FromFields(R"({"infos": [
        {"itemName": "Knight", "nameSkin": "s0", "nameSkinSword": "k0", "typeUnlock": "COIN", "price": 0},
        {"itemName": "Archer", "nameSkin": "s1", "nameSkinSword": "k1", "typeUnlock": "COIN", "price": 500},
        {"itemName": "Monk", "nameSkin": "s2", "nameSkinSword": "k2", "typeUnlock": "COIN", "price": 1000},
        {"itemName": "Rogue", "nameSkin": "s3", "nameSkinSword": "k3", "typeUnlock": "COIN", "price": 1500},
        {"itemName": "Mage", "nameSkin": "s4", "nameSkinSword": "k4", "typeUnlock": "COIN", "price": 2000},
        {"itemName": "Dragon", "nameSkin": "s5", "nameSkinSword": "k5", "typeUnlock": "DAILYREWARD", "price": 0}]})");
}

// Each pair is the reward and then the count required, so the tiers ask for 5, 10 and 20. The
// tests on bars and passes take their numbers from here.
std::shared_ptr<DataAchievement> fiveAchievements() {
    auto a = std::make_shared<DataAchievement>();
    for (const char* name : {"wins", "collect", "hostage", "chest", "kills"})
        a->infos.push_back({"Win xx levels", name, {{100, 5}, {200, 10}, {300, 20}}});
    return a;
}

// The clock is held here as well as by the engine, so a test can move the time after the engine
// has taken it. The log capture lets tests count the warnings and errors that a load gives.
class SavesTest : public ::testing::Test {
protected:
    test_support::TempEngine temp{"minigame_saves"};
    std::shared_ptr<FixedWallClock> clock = std::make_shared<FixedWallClock>();
    LogCapture log;

    void SetUp() override { open(); }
    void TearDown() override {
        temp.close();
        resetSingletons();
    }
    // The reset comes before the engine opens: the static values would otherwise survive a
    // restart, and a test could not tell a value read from the store from one left in memory. The
    // clock is handed over again because each engine opened here is a new one.
    Engine& open() {
        resetSingletons();
        Engine& e = temp.open();
        e.setWallClock(clock);
        return e;
    }
    // A restart: the engine goes (without a pause) and comes back over the same store.
    Engine& restart() { return open(); }
    // Each call makes a new object with a controller. Only the first live one loads the store and
    // becomes instance(); a later one stays empty while the first lives.
    DataController& controller(const std::string& name = "saves") {
        return GameObject::create(name).addComponent<DataController>(sixHeroes(), fiveAchievements());
    }
    PlayerPrefs& prefs() { return temp->prefs(); }
};

// With an empty store the defaults come from the loaders, not from the static initialisers:
// isSoundOn and isMusicOn start false and curDailyGift starts at 0, yet they load as true, true
// and 1.
TEST_F(SavesTest, FirstRunTable) {
    Utils::LoadGameData();
    DataController& dc = controller();
    EXPECT_EQ("LEVEL " + std::to_string(Utils::LEVEL_INDEX + 1), "LEVEL 1");
    EXPECT_EQ(Utils::currentCoin, 0);
    ASSERT_EQ(dc.savehero.size(), 6u);
    EXPECT_TRUE(dc.savehero[0].unlock);
    for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(dc.savehero[i].unlock) << i;
    EXPECT_EQ(DataParam::currentHero, 0);
    EXPECT_EQ(DataParam::currentLevelCastle, 0);
    ASSERT_EQ(dc.saveCastle.size(), 27u);
    for (const SaveCastle& c : dc.saveCastle) EXPECT_FALSE(c.unlock);
    ASSERT_EQ(dc.saveDataAchievement.size(), 5u);
    for (const SaveDataAchievement& a : dc.saveDataAchievement) EXPECT_EQ(a, SaveDataAchievement{});
    EXPECT_EQ(Utils::curDailyGift, 1);
    EXPECT_TRUE(Utils::isSoundOn);
    EXPECT_TRUE(Utils::isMusicOn);
    EXPECT_FALSE(Utils::isVibrateOn);
    EXPECT_FALSE(Utils::useMediumImage);
    EXPECT_EQ(Utils::skinSword, "kiem");
    EXPECT_FALSE(dc.CheckWarningAchievement());
    EXPECT_EQ(DataController::instance(), &dc);
}

// The layer roles follow the names wherever a project's list puts them; a
// name the list lacks reads -1, as does every role after a reset.
TEST_F(SavesTest, LayerRolesAreLookedUpByName) {
    // The names must be in place before LoadGameData(), which copies the layer numbers into the
    // roles once; a later rename would not move them.
    LayerNames& names = LayerNames::current();
    names.setName(9, "Actor");
    names.setName(12, "Ground");
    names.setName(30, "Chest");
    // Blanking layer 24 leaves the list without "Gas", so that role has nothing to find.
    names.setName(24, "");
    Utils::LoadGameData();
    EXPECT_EQ(Utils::Layer_LavaStone_9, 9);
    EXPECT_EQ(Utils::Layer_StickBarrie_12, 12);
    EXPECT_EQ(Utils::Layer_Chest_26, 30) << "by name, not by the number in the field's name";
    EXPECT_EQ(Utils::Layer_Gas_24, -1);
    // The roles fall back to -1 because the store access inside LoadGameData() has made sure that
    // Utils::ResetValues is registered with the reset.
    resetSingletons();
    EXPECT_EQ(Utils::Layer_LavaStone_9, -1);
    EXPECT_EQ(Utils::Layer_Chest_26, -1);
}

TEST_F(SavesTest, StoredSettingsLoadWithTheirRules) {
    // Gift days past the cycle (8, saved right after the day-7 claim) and
    // values no day has start it again; a negative level is the first.
    for (auto [gift, level, wantGift, wantLevel] :
         std::vector<std::tuple<int, int, int, int>>{{8, 4, 1, 4}, {7, 0, 7, 0}, {0, -3, 1, 0}, {3, 93, 3, 93}}) {
        // The pairs cover both sides of the range: 8 and 0 become day 1 while 7 and 3 stay, and -3
        // becomes level 0 while 93 stays, since the load sets no upper bound on the level.
        prefs().SetInt(Utils::KEY_CURRENT_DAILY_GIFT, gift);
        prefs().SetInt(Utils::LEVEL_KEY, level);
        Utils::LoadGameData();
        EXPECT_EQ(Utils::curDailyGift, wantGift) << gift;
        EXPECT_EQ(Utils::LEVEL_INDEX, wantLevel) << level;
    }
    // Each stored value is the opposite of its default (sound on, vibration off, "kiem"), so a
    // load that ignored the store would fail here.
    prefs().SetInt(Utils::CHANGE_SOUND, 0);
    prefs().SetInt(Utils::CHANGE_VIBRATE, 1);
    prefs().SetString(Utils::KEY_SKIN_SWORD, "kiem_gold");
    Utils::LoadGameData();
    EXPECT_FALSE(Utils::isSoundOn);
    EXPECT_TRUE(Utils::isVibrateOn);
    EXPECT_EQ(Utils::skinSword, "kiem_gold");
}

// Five entries are stored for 27 pieces. The load keeps those five in their places and leaves
// pieces 5 to 26 locked.
TEST_F(SavesTest, AShortCastleListFillsTheLeadingPieces) {
    const std::string stored = R"([{"unlock":true},{"unlock":true},{"unlock":false},{"unlock":true},{"unlock":true}])";
    prefs().SetString(DataParam::SAVECASTLE, stored);
    prefs().SetInt(DataParam::CURRENTLEVELCASTLE, 4);
    DataController& dc = controller();
    ASSERT_EQ(dc.saveCastle.size(), 27u);
    const std::vector<bool> want{true, true, false, true, true};
    // The test i < 5 comes first and guards want[i], which has only five elements.
    for (std::size_t i = 0; i < 27; ++i) EXPECT_EQ(dc.saveCastle[i].unlock, i < 5 && want[i]) << i;
    EXPECT_EQ(DataParam::currentLevelCastle, 4);
    // strCastle holds the text as it was read, not the list filled up to 27 pieces.
    EXPECT_EQ(dc.strCastle, stored);
}

TEST_F(SavesTest, TheFirstHeroIsAlwaysOwned) {
    // The stored text says outright that hero 0 is locked, so the load has to override it. Heroes
    // 2 to 5 are missing from the list and come out locked.
    prefs().SetString(DataParam::SAVEHERO, R"([{"unlock":false},{"unlock":true}])");
    DataController& dc = controller();
    EXPECT_TRUE(dc.savehero[0].unlock);
    EXPECT_TRUE(dc.savehero[1].unlock);
    EXPECT_FALSE(dc.savehero[2].unlock);
}

TEST_F(SavesTest, AStoredHeroOutsideTheCatalogueOrNotOwnedLoadsTheFirst) {
    prefs().SetString(DataParam::SAVEHERO, R"([{"unlock":true},{"unlock":true}])");
    // With six heroes, 9, 6 and -1 lie outside the catalogue. 2 lies inside it, but the stored
    // list ends after hero 1, so hero 2 is not owned. Only 1 is both in range and owned.
    for (auto [stored, want] : std::vector<std::pair<int, int>>{{9, 0}, {6, 0}, {-1, 0}, {2, 0}, {1, 1}}) {
        prefs().SetInt(DataParam::CURRENTHERO, stored);
        // 77 is a value no load gives, so a 0 afterwards proves that the controller wrote it.
        DataParam::currentHero = 77;
        {
            GameObject& g = GameObject::create("c");
            auto& dc = g.addComponent<DataController>(sixHeroes(), fiveAchievements());
            EXPECT_EQ(DataParam::currentHero, want) << stored;
            // The controller must be gone before the next round, because a second one beside a
            // live one would not load the new stored value.
            destroyImmediate(g);
            (void)dc;
        }
    }
}

TEST_F(SavesTest, TheCastleLevelClampsToThePieces) {
    // The 27 pieces have indexes 0 to 26: -2 rises to 0, 26 is the last valid value and stays, and
    // 40 drops to 26.
    for (auto [stored, want] : std::vector<std::pair<int, int>>{{-2, 0}, {26, 26}, {40, 26}}) {
        prefs().SetInt(DataParam::CURRENTLEVELCASTLE, stored);
        GameObject& g = GameObject::create("c");
        g.addComponent<DataController>(sixHeroes(), fiveAchievements());
        EXPECT_EQ(DataParam::currentLevelCastle, want) << stored;
        destroyImmediate(g);
    }
}

TEST_F(SavesTest, ATierPastTheLastCountsAgainstTheLast) {
    // Stored tier 5 lies past the three tiers, so the last one, index 2, which needs 20, is used.
    // From 18, the first call gives 19 and no pass; the second gives 20 and sets pass.
    prefs().SetString(DataParam::SAVEACHIEVEMENT, R"([{"currentLevel":5,"currentNumber":18,"pass":false}])");
    DataController& dc = controller();
    dc.DoAchievment(0, 1);
    EXPECT_EQ(dc.currentLevel, 2);
    EXPECT_FALSE(dc.saveDataAchievement[0].pass);
    dc.DoAchievment(0, 1);
    EXPECT_TRUE(dc.saveDataAchievement[0].pass);
    EXPECT_TRUE(dc.CheckWarningAchievement());
    EXPECT_TRUE(dc.checkAchi);
    // A waiting reward stops the count.
    dc.DoAchievment(0, 5);
    // The 5 added while pass is set is dropped: the count stays at 20 instead of going to 25.
    EXPECT_EQ(dc.saveDataAchievement[0].currentNumber, 20);
    EXPECT_EQ(dc.AchievementBar(0), 1.0f);
}

TEST_F(SavesTest, DoAchievmentOutsideTheListCountsNothing) {
    auto achievements = fiveAchievements();
    // Entry 3 stays in the list but has no tiers, so an index within range can still have nothing
    // to count against.
    achievements->infos[3].contents.clear();
    DataController& dc = GameObject::create("c").addComponent<DataController>(sixHeroes(), achievements);
    const auto before = dc.saveDataAchievement;
    // -1, 5 and 99 miss the list of five and 3 hits the entry without tiers. Each call leaves the
    // counts alone and logs one warning, hence the 4 below.
    for (int index : {-1, 5, 99, 3}) dc.DoAchievment(index, 1);
    EXPECT_EQ(dc.saveDataAchievement, before);
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
    EXPECT_EQ(dc.AchievementBar(3), 0.0f);
    EXPECT_EQ(dc.AchievementBar(99), 0.0f);
    // The first tier needs 5, so a count of 3 fills the bar to 3 / 5 = 0.6.
    dc.DoAchievment(4, 3);
    EXPECT_FLOAT_EQ(dc.AchievementBar(4), 0.6f);
    dc.DoAchievment(4, 30);
    EXPECT_EQ(dc.AchievementBar(4), 1.0f); // clamped, 33 of 5
    // The controller shares this catalogue, so the change reaches it at once. A requirement of 0
    // reads as a full bar, although the count is 0 too and a plain division would be 0 / 0.
    achievements->infos[2].contents[0].numberRequire = 0;
    EXPECT_EQ(dc.AchievementBar(2), 1.0f);
}

TEST_F(SavesTest, TheClaimDateIsTheLocalDayAndMonthWithoutAYear) {
    // 20:30 UTC on the 4th of March is the 5th in a zone 8 hours ahead.
    clock->set(1772656200000); // 2026-03-04 20:30:00 UTC
    // The offset is in minutes. 20:30 UTC plus 480 minutes is 04:30 on the next day, so a date
    // taken in UTC would give "4_3" instead of "5_3".
    clock->setOffset(8 * 60);
    EXPECT_EQ(Utils::SReward(), "");
    EXPECT_FALSE(Utils::IsClaimReward());
    Utils::HasClaimReward();
    EXPECT_EQ(Utils::SReward(), "5_3");
    EXPECT_TRUE(Utils::IsClaimReward());
    // One day on, today's text is "6_3" and no longer matches the stored "5_3", so the gift counts
    // as unclaimed again.
    clock->advanceMillis(24LL * 3600 * 1000);
    EXPECT_FALSE(Utils::IsClaimReward());
    clock->set(1772656200000 + 365LL * 24 * 3600 * 1000); // the 5th of March 2027
    // The text carries no year, so the same day and month a year later matches the old claim.
    EXPECT_TRUE(Utils::IsClaimReward());
    clock->set(1767225600000); // 2026-01-01 00:00 UTC
    clock->setOffset(0);
    EXPECT_EQ(Utils::TodayText(), "1_1");
}

// The exact text matters: key order, no blanks and lower-case booleans. Looking for single values
// would miss a change in the stored format.
TEST_F(SavesTest, ListsAreStoredAsJsonByteForByte) {
    DataController& dc = controller();
    dc.savehero[1].unlock = true;
    // The values are currentLevel, currentNumber and pass, in the order in which they appear in
    // the stored text.
    dc.saveDataAchievement[0] = {1, 3, true};
    dc.saveCastle[10].unlock = true;
    Utils::currentCoin = 1250;
    DataParam::currentHero = 1;
    DataParam::currentLevelCastle = 1;
    dc.SaveData();
    EXPECT_EQ(prefs().GetString(DataParam::SAVEHERO),
              R"([{"unlock":true},{"unlock":true},{"unlock":false},{"unlock":false},{"unlock":false},{"unlock":false}])");
    EXPECT_EQ(prefs().GetString(DataParam::SAVEACHIEVEMENT),
              R"([{"currentLevel":1,"currentNumber":3,"pass":true},)"
              R"({"currentLevel":0,"currentNumber":0,"pass":false},)"
              R"({"currentLevel":0,"currentNumber":0,"pass":false},)"
              R"({"currentLevel":0,"currentNumber":0,"pass":false},)"
              R"({"currentLevel":0,"currentNumber":0,"pass":false}])");
    std::string castle = "[";
    // The list is written in full, locked pieces included, so the expected text has 27 entries
    // with only index 10 unlocked.
    for (int i = 0; i < 27; ++i) castle += std::string(i ? "," : "") + (i == 10 ? R"({"unlock":true})" : R"({"unlock":false})");
    EXPECT_EQ(prefs().GetString(DataParam::SAVECASTLE), castle + "]");
    EXPECT_EQ(prefs().GetInt(DataParam::TOTALCOIN), 1250);
    EXPECT_EQ(prefs().GetInt(DataParam::CURRENTHERO), 1);
    EXPECT_EQ(prefs().GetInt(DataParam::CURRENTLEVELCASTLE), 1);
}

TEST_F(SavesTest, BadLongAndWrongShapedLists) {
    // An error stands for a text that is no list at all, and a warning for a single entry that
    // cannot be read.
    struct Case {
        const char* text;
        std::vector<bool> unlocked; // of the six heroes
        std::size_t errors, warnings;
    };
    // Text that is no JSON, or no array, gives one error and the first-run heroes. In the long
    // list the entries past the sixth are not looked at, so the bad ninth gives no warning. In the
    // last case 5, {"unlock":3} and "x" give the three warnings, null passes silently as locked,
    // and hero 0 is owned even though its entry was bad.
    const std::vector<Case> cases{
        {"not json", {true, false, false, false, false, false}, 1, 0},
        {R"({"unlock":true})", {true, false, false, false, false, false}, 1, 0},
        {R"([{"unlock":true},{"unlock":true},{"unlock":false},{"unlock":true},{"unlock":false},{"unlock":true},
            {"unlock":true},{"unlock":true},{"unlock":"x"}])",
         {true, true, false, true, false, true}, 0, 0},
        {R"([5, {"unlock":3}, null, {"unlock":true}, "x"])", {true, false, false, true, false, false}, 0, 3},
    };
    for (const Case& c : cases) {
        prefs().SetString(DataParam::SAVEHERO, c.text);
        // Cleared for each case, so that the counts below belong to this load alone.
        log.clear();
        GameObject& g = GameObject::create("c");
        DataController& dc = g.addComponent<DataController>(sixHeroes(), fiveAchievements());
        std::vector<bool> got;
        for (const SaveHero& h : dc.savehero) got.push_back(h.unlock);
        EXPECT_EQ(got, c.unlocked) << c.text;
        EXPECT_EQ(log.count(LogLevel::Error), c.errors) << c.text;
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings) << c.text;
        // The raw text is kept even when it could not be parsed.
        EXPECT_EQ(dc.strHero, c.text);
        destroyImmediate(g);
    }
}

TEST_F(SavesTest, WritesAtOnceAndChangedCoinsReachTheDiskAtTheFrameEnd) {
    DataController& dc = controller();
    // The first frame takes up whatever the load left to be saved, so that the count read next is
    // a steady base.
    temp->step(0.02);
    const int before = EndOfFrameSave::current().saves();
    temp->step(0.02); // nothing changed: nothing saved
    EXPECT_EQ(EndOfFrameSave::current().saves(), before);

    Utils::LEVEL_INDEX = 3;
    // SaveLevel() changes only the store in memory. The store stays dirty until the frame ends,
    // and the level, the coins and the achievement then go out in one save.
    Utils::SaveLevel();
    Utils::currentCoin += 100;
    dc.DoAchievment(0, 1);
    EXPECT_TRUE(prefs().dirty());
    temp->step(0.02);
    EXPECT_FALSE(prefs().dirty());
    EXPECT_EQ(EndOfFrameSave::current().saves(), before + 1);

    // What a kill right now leaves: the file as the frame's end wrote it.
    PlayerPrefs disk((temp.root() / "prefs.dat").string());
    EXPECT_EQ(disk.GetInt(Utils::LEVEL_KEY), 3);
    EXPECT_EQ(disk.GetInt(DataParam::TOTALCOIN), 100);
    // The first 50 characters are exactly the first entry with its opening bracket; the other four
    // entries are left out of the comparison.
    EXPECT_EQ(disk.GetString(DataParam::SAVEACHIEVEMENT).substr(0, 50),
              R"([{"currentLevel":0,"currentNumber":1,"pass":false})");

    // Coins alone are enough.
    Utils::currentCoin += 1000;
    // currentCoin is a plain variable and adding to it calls no setter, so the end of the frame
    // has to notice the change itself. 100 + 1000 gives 1100.
    temp->step(0.02);
    EXPECT_EQ(PlayerPrefs((temp.root() / "prefs.dat").string()).GetInt(DataParam::TOTALCOIN), 1100);
}

TEST_F(SavesTest, PauseAndFocusLossSaveAtOnce) {
    controller();
    // No frame is stepped in this test, so any value found in the file was put there by the pause
    // or by the loss of focus.
    Utils::currentCoin = 300;
    temp->sendApplicationPause(true);
    EXPECT_EQ(PlayerPrefs((temp.root() / "prefs.dat").string()).GetInt(DataParam::TOTALCOIN), 300);
    // The 400 must not show up in the file after resuming or gaining focus; the 300 from the pause
    // stays until focus is lost.
    Utils::currentCoin = 400;
    temp->sendApplicationPause(false); // resuming saves nothing
    temp->sendApplicationFocus(true);
    EXPECT_EQ(PlayerPrefs((temp.root() / "prefs.dat").string()).GetInt(DataParam::TOTALCOIN), 300);
    temp->sendApplicationFocus(false);
    EXPECT_EQ(PlayerPrefs((temp.root() / "prefs.dat").string()).GetInt(DataParam::TOTALCOIN), 400);
}

TEST_F(SavesTest, TheSecondControllerNeitherLoadsNorSaves) {
    prefs().SetString(DataParam::SAVEHERO, R"([{"unlock":true},{"unlock":true}])");
    prefs().SetInt(DataParam::TOTALCOIN, 700);
    DataController& first = controller("first");
    // 900 differs from the stored 700, so if the second controller loaded the store, the coins
    // would visibly fall back.
    Utils::currentCoin = 900; // earned since the load
    DataController& second = controller("second");
    EXPECT_EQ(DataController::instance(), &first);
    EXPECT_TRUE(second.savehero.empty());
    EXPECT_TRUE(second.saveCastle.empty());
    EXPECT_EQ(Utils::currentCoin, 900);
    // Its pause and focus would write empty lists over the stored ones.
    second.onApplicationPause(true);
    // Both calls go straight to the second controller, so the first cannot hide a write by saving
    // its own data over it.
    second.onApplicationFocus(false);
    EXPECT_EQ(prefs().GetString(DataParam::SAVEHERO), R"([{"unlock":true},{"unlock":true}])");
    EXPECT_EQ(prefs().GetInt(DataParam::TOTALCOIN), 700);
    // This pause goes through the engine and so reaches the first controller, which writes its
    // full list: the two stored heroes have grown to six.
    temp->sendApplicationPause(true);
    EXPECT_EQ(prefs().GetString(DataParam::SAVEHERO),
              R"([{"unlock":true},{"unlock":true},{"unlock":false},{"unlock":false},{"unlock":false},{"unlock":false}])");
    EXPECT_EQ(prefs().GetInt(DataParam::TOTALCOIN), 900);
}

TEST_F(SavesTest, ASceneChangeKeepsTheCoinsInMemory) {
    prefs().SetInt(DataParam::TOTALCOIN, 50);
    // Both scenes build a controller of their own, so entering the second scene creates one while
    // the first is still alive.
    temp->scenes().registerScene("MainMenu", [this](Scene&) { controller("menu saves"); });
    temp->scenes().registerScene("MainGame", [this](Scene&) { controller("game saves"); });
    temp->scenes().loadScene("MainMenu");
    DataController* live = DataController::instance();
    ASSERT_NE(live, nullptr);
    Utils::currentCoin += 1000; // a claim, not yet saved
    temp->scenes().loadScene("MainGame");
    // The same pointer shows that the first controller outlived its scene. Had the new one loaded,
    // the coins would be back at 50 instead of 50 + 1000 = 1050.
    EXPECT_EQ(DataController::instance(), live);
    EXPECT_EQ(Utils::currentCoin, 1050);
    temp->step(0.02);
    EXPECT_EQ(PlayerPrefs((temp.root() / "prefs.dat").string()).GetInt(DataParam::TOTALCOIN), 1050);
}

TEST_F(SavesTest, CataloguesComeFromDataAssets) {
    auto heroes = content::DataAsset::parse(R"({"type": "HeroData", "fields": {"infos": [
        {"itemName": "Knight", "nameSkin": "s0", "nameSkinSword": "k0", "typeUnlock": "COIN", "price": 0},
        {"itemName": "Dragon", "nameSkin": "s5", "nameSkinSword": "k5", "typeUnlock": "DAILYREWARD", "price": 0}]}})");
    auto h = HeroData::FromDataAsset(*heroes);
    ASSERT_EQ(h->infos.size(), 2u);
    EXPECT_EQ(h->infos[1].typeUnlock, HeroData::TypeUnlock::DAILYREWARD);
    EXPECT_EQ(h->infos[0].nameSkinSword, "k0");
    // The tier's fields are matched by name here, with the reward and the requirement spelled out,
    // unlike the bare pairs of fiveAchievements().
    auto tiers = content::DataAsset::parse(R"({"type": "DataAchievement", "fields": {"infos": [
        {"des": "Win xx levels", "name": "wins", "contents": [{"numberReward": 100, "numberRequire": 5}]}]}})");
    EXPECT_EQ(DataAchievement::FromDataAsset(*tiers)->infos[0].contents[0].numberRequire, 5);
    // The asset is valid in itself but has the wrong type, and the conversion throws instead of
    // returning an empty catalogue.
    EXPECT_THROW(HeroData::FromDataAsset(*tiers), std::invalid_argument);
}

TEST_F(SavesTest, AControllerTemplateNamesItsCatalogues) {
    // The decoder knows the component type "DataController" only through this registration, so it
    // has to come before the first decode.
    registerMinigameSaveContent(content::TemplateComponentReaders::Instance());
    auto heroes = content::DataAsset::parse(R"({"type": "HeroData", "fields": {"infos": [{"itemName": "Knight"}]}})");
    auto tiers = content::DataAsset::parse(R"({"type": "DataAchievement", "fields": {"infos": []}})");
    // Stands in for the asset lookup: it maps the two addresses to the assets above and gives a
    // reason in why for anything else.
    auto resolve = [&](const std::string& address, AssetKind, std::string& why) -> std::shared_ptr<Asset> {
        if (address == "MiniGame/HeroData") return heroes;
        if (address == "MiniGame/DataAchievement") return tiers;
        why = "no asset " + address;
        return nullptr;
    };
    std::string error;
    auto t = exactAs<ObjectTemplate>(content::AssetDecoder::decode(
        AssetKind::ObjectTemplate,
        R"({"name": "Saves", "components": [{"type": "DataController", "heroData": "MiniGame/HeroData",
             "dataAchievement": "MiniGame/DataAchievement"}]})",
        nullptr, ImageCaps{}, error, resolve));
    ASSERT_TRUE(t) << error;
    // The copy loads with the catalogues the template named.
    GameObject& saves = instantiate(*t->root);
    DataController* dc = saves.getComponent<DataController>();
    // The instance is the copy's controller, so the one inside the template did not take the place
    // while it was being decoded.
    ASSERT_EQ(DataController::instance(), dc);
    // One hero, not six, shows that the catalogue came from the asset the template named.
    ASSERT_EQ(dc->savehero.size(), 1u);
    EXPECT_TRUE(dc->savehero[0].unlock);
    // The address resolves but leads to an asset of the other type. The decode then fails as a
    // whole, and the error names the field and both types.
    EXPECT_FALSE(content::AssetDecoder::decode(
        AssetKind::ObjectTemplate,
        R"({"name": "Saves", "components": [{"type": "DataController", "heroData": "MiniGame/DataAchievement"}]})",
        nullptr, ImageCaps{}, error, resolve));
    EXPECT_NE(error.find("heroData: a data asset of type DataAchievement is not a HeroData"), std::string::npos)
        << error;
}

TEST_F(SavesTest, ProcessValuesResetWithTheSingletons) {
    // Besides loading, this reaches the store and so makes sure that the resets of all three
    // classes are registered.
    Utils::LoadGameData();
    Utils::LEVEL_INDEX = 5;
    Utils::currentCoin = 9;
    DataParam::currentHero = 2;
    MiniGameFlags::runWithStandAlone = true;
    MiniGameFlags::openCastle = true;
    resetSingletons();
    EXPECT_EQ(Utils::LEVEL_INDEX, 0);
    EXPECT_EQ(Utils::currentCoin, 0);
    // The load had set this to true. A reset goes back to the static initial value, not to the
    // default of a first run.
    EXPECT_FALSE(Utils::isSoundOn);
    EXPECT_EQ(DataParam::currentHero, 0);
    EXPECT_FALSE(MiniGameFlags::runWithStandAlone);
    EXPECT_FALSE(MiniGameFlags::openCastle);
}

TEST_F(SavesTest, TheStoreKeepsTextsAsTheyAre) {
    // Not escaped: the store holds the list text itself, blanks and all.
    Utils::SetSkinSword("kiem vang%");
    Utils::SetSkinNormal("a b");
    // The restart sends no pause, so the end of this frame is what takes the two texts to disk.
    temp->step(0.02);
    restart();
    EXPECT_EQ(Utils::GetCurSkinSword(), "kiem vang%");
    EXPECT_EQ(temp->prefs().GetString(Utils::KEY_SKIN_NORMAL), "a b");
    // The real level index has no copy in memory: it is written to the store and read back from
    // there.
    Utils::SetRealLevelIndex(7);
    EXPECT_EQ(Utils::RealLevelIndex(), 7);
}

} // namespace
} // namespace zq::minigame
