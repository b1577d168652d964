/*
 * Runs the seven-day gift over several simulated runs and dates. start() loads the settings and
 * builds the panel, restart() does so again over what was stored, and the clock moves to the next
 * date when a test needs it. Two things decide what is offered: the day counter and whether today
 * was already claimed. The tests check that tiles, claim button, coins and stored counter agree on
 * both.
 */
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/reward_item.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// The gift panel (hidden) with its seven tiles, over the stored settings and
// the live save controller.
class DailyGiftTest : public testing::MenuTest {
protected:
    GameObject* root = nullptr;
    DailyGiftPanel* panel = nullptr;
    GameObject* claim = nullptr;
    Text* coins = nullptr;
    Animator* anim = nullptr;
    std::vector<RewardItem*> tiles;
    // Three separate sprites stand for the three tile states, so comparing pointers tells which
    // state a tile shows.
    std::shared_ptr<Sprite> selected = std::make_shared<Sprite>(), taken = std::make_shared<Sprite>(),
                            later = std::make_shared<Sprite>();

    // A menu start over the store: the stored settings, the save and the panel.
    void start() {
        // The settings are loaded before the panel is built, so a test that wants another day must
        // store it before calling start(). The root stays hidden until the test shows it.
        Utils::LoadGameData();
        liveSave();
        tiles.clear();
        root = &GameObject::create("DailyGiftPanel");
        root->setActive(false);
        panel = &root->addComponent<DailyGiftPanel>();
        anim = &addNamedStatesAnimator(*root, {"Idle", "PopupAnim", "PopUpAnimClose"});
        panel->anim = anim;
        claim = &GameObject::create("BtnClaim", &root->transform());
        panel->btnClaim = claim;
        coins = &GameObject::create("Coins", &root->transform()).addComponent<Text>();
        panel->coinText = coins;
        for (int d = 1; d <= 7; ++d) {
            GameObject& g = GameObject::create("Day" + std::to_string(d), &root->transform());
            auto& tile = g.addComponent<RewardItem>();
            tile.dayIndex = d;
            tile._dailyGift = panel;
            tile.sprSelected = selected;
            tile.sprHasClaim = taken;
            tile.sprDisable = later;
            tile.gTick = &GameObject::create("Tick", &g.transform());
            tile.imgPreview = &g.addComponent<Image>();
            panel->_allRewardItems.emplace_back(&tile);
            tiles.push_back(&tile);
        }
    }
    // Plays the end of one run and the start of the next. start() replaces the panel, tiles and
    // other pointers, so none kept from before the call may be used after it.
    void restart() {
        frame();
        open();
        start();
    }
    // Days count from 1 and the list from 0, so day 7 is tiles[6].
    const std::shared_ptr<Sprite>& picture(int day) const { return tiles[static_cast<std::size_t>(day - 1)]->imgPreview->sprite; }
    bool tick(int day) const { return tiles[static_cast<std::size_t>(day - 1)]->gTick->activeSelf(); }
    // The fallback of -1 cannot be mistaken for a stored day.
    int storedDay() { return prefs().GetInt(Utils::KEY_CURRENT_DAILY_GIFT, -1); }
};

TEST_F(DailyGiftTest, TheFirstDayPaysOneThousandAndTheButtonStaysHiddenInTheRun) {
    start();
    ASSERT_EQ(Utils::curDailyGift, 1);
    root->setActive(true);
    EXPECT_EQ(anim->currentStateName(0), "PopupAnim");
    EXPECT_EQ(coins->text, "0");
    EXPECT_EQ(picture(1), selected);
    EXPECT_FALSE(tick(1));
    for (int d = 2; d <= 7; ++d) EXPECT_EQ(picture(d), later) << d;
    EXPECT_EQ(panel->_dayIndex, 1);
    EXPECT_TRUE(shown(*claim));
    EXPECT_TRUE(log.contains("dis play again"));

    panel->OnClaim();
    EXPECT_TRUE(log.contains("day index:1"));
    EXPECT_TRUE(log.contains("pinpull: claim day 1, coins 1000"));
    EXPECT_EQ(Utils::currentCoin, 1000);
    EXPECT_EQ(coins->text, "1000");
    // The counter moves on at once, yet the date now counts as claimed. That is why the second
    // OnClaim below pays nothing although day 2 is next.
    EXPECT_EQ(Utils::curDailyGift, 2);
    EXPECT_TRUE(Utils::cantakegiftdaily);
    EXPECT_TRUE(Utils::IsClaimReward());
    EXPECT_EQ(storedDay(), 2);
    EXPECT_EQ(picture(1), taken);
    EXPECT_TRUE(tick(1));
    EXPECT_FALSE(shown(*claim));

    panel->OnClaim();
    EXPECT_EQ(Utils::currentCoin, 1000) << "one claim a date";

    // Reopened in the same run: tile 2 hides the button (a coin gift was taken).
    root->setActive(false);
    // Switched on by hand, so that finding it hidden afterwards proves the reopened panel hid it.
    claim->setActive(true);
    root->setActive(true);
    EXPECT_FALSE(shown(*claim));
    EXPECT_EQ(picture(2), later);

    GameObject& m = GameObject::create("Menu");
    auto& menu = m.addComponent<MenuController>();
    GameObject& badge = GameObject::create("Badge");
    // The badge starts hidden, so the check after OnClosePanel shows that closing did not raise it
    // on a claimed date.
    badge.setActive(false);
    menu.warningDailyReward = &badge;
    panel->OnClosePanel();
    EXPECT_EQ(anim->currentStateName(0), "PopUpAnimClose");
    EXPECT_FALSE(shown(badge)) << "today is claimed";
}

TEST_F(DailyGiftTest, TheNextRunOnTheSameDateShowsYesterdaysTileTakenAndPaysNothing) {
    start();
    root->setActive(true);
    // Leaves the counter at 2 with today claimed, the state the next run has to read back from the
    // store.
    panel->OnClaim();
    restart();
    EXPECT_EQ(Utils::currentCoin, 1000) << "the claim and its coins landed together";
    EXPECT_EQ(Utils::curDailyGift, 2);
    root->setActive(true);
    EXPECT_EQ(picture(1), taken) << "rule 3";
    EXPECT_FALSE(shown(*claim));
    EXPECT_EQ(picture(2), later) << "rule 5";
    EXPECT_FALSE(tick(2));
    panel->OnClaim();
    EXPECT_EQ(Utils::currentCoin, 1000);
    EXPECT_EQ(Utils::curDailyGift, 2);

    // One full day in milliseconds, 86,400,000, so the date changes and tile 2 opens.
    clock->advanceMillis(24 * 3600 * 1000);
    restart();
    root->setActive(true);
    EXPECT_EQ(picture(2), selected) << "the next date";
    EXPECT_TRUE(shown(*claim));
    panel->OnClaim();
    // Day 2 pays 2000 on top of the 1000 from day 1.
    EXPECT_EQ(Utils::currentCoin, 3000);
    EXPECT_EQ(Utils::curDailyGift, 3);
}

TEST_F(DailyGiftTest, DaySevenGivesHeroFiveStoresEightAndTheNextStartIsDayOne) {
    // Stored before start(), which reads it, so the test needs no six earlier claims.
    prefs().SetInt(Utils::KEY_CURRENT_DAILY_GIFT, 7);
    start();
    ASSERT_EQ(Utils::curDailyGift, 7);
    root->setActive(true);
    EXPECT_EQ(picture(7), selected);
    for (int d = 1; d <= 6; ++d) EXPECT_TRUE(tick(d)) << d;
    panel->OnClaim();
    EXPECT_TRUE(log.contains("take hero"));
    // Day 7 gives the hero at index 5 in place of coins, so the balance stays 0 and
    // cantakegiftdaily stays false, unlike after the coin gift of day 1.
    EXPECT_TRUE(DataController::instance()->savehero[5].unlock);
    EXPECT_EQ(Utils::currentCoin, 0);
    EXPECT_EQ(Utils::curDailyGift, 8);
    EXPECT_FALSE(Utils::cantakegiftdaily);
    // The store keeps 8, one past the last day; it is the next start that turns it into day 1.
    EXPECT_EQ(storedDay(), 8);
    EXPECT_FALSE(shown(*claim));

    // The cycle wrapped to day 1 on a date already claimed: nothing to take.
    restart();
    EXPECT_EQ(Utils::curDailyGift, 1);
    EXPECT_TRUE(DataController::instance()->savehero[5].unlock);
    root->setActive(true);
    EXPECT_FALSE(shown(*claim));
    panel->OnClaim();
    EXPECT_EQ(Utils::currentCoin, 0) << "the wrapped cycle pays nothing twice on one date";
    EXPECT_EQ(Utils::curDailyGift, 1);

    // A new date is needed before the wrapped cycle pays its first 1000.
    clock->advanceMillis(24 * 3600 * 1000);
    restart();
    root->setActive(true);
    EXPECT_EQ(picture(1), selected);
    panel->OnClaim();
    EXPECT_EQ(Utils::currentCoin, 1000);
}

TEST_F(DailyGiftTest, ACatalogueWithoutEntryFiveGivesNoHero) {
    prefs().SetInt(Utils::KEY_CURRENT_DAILY_GIFT, 7);
    start();
    // Both lists keep indexes 0 to 4, so the hero at index 5 no longer exists. The claim must warn
    // once, still move the counter to 8 and not grow the save list.
    DataController::instance()->heroData->infos.resize(5);
    DataController::instance()->savehero.resize(5);
    root->setActive(true);
    panel->OnClaim();
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(Utils::curDailyGift, 8);
    EXPECT_EQ(DataController::instance()->savehero.size(), 5u);
}

} // namespace
} // namespace zq::minigame
