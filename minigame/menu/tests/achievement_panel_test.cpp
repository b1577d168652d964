/*
 * Drives the achievement panel and a single row through opening, claiming and running out of
 * tiers. Each test sets the live save's record for entry 2, opens the panel through OpenMe and
 * compares the texts, the fill bar and the lock with that record. Coins live in the shared
 * Utils::currentCoin, so a claim must show up both there and in the panel's coin text.
 */
#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/bouder_achievment.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {
namespace {

// The achievement panel of the menu with one row (entry 2: tiers needing 5,
// 10 and 25 for 50, 150 and 400 coins).
class AchievementTest : public testing::MenuTest {
protected:
    DataController* save = nullptr;
    GameObject* root = nullptr;
    AchievmentPanel* panel = nullptr;
    BouderAchievment* row = nullptr;
    Text *name = nullptr, *des = nullptr, *reward = nullptr, *process = nullptr, *coins = nullptr;
    Image* fill = nullptr;
    GameObject* lock = nullptr;

    Text& text(GameObject& parent, const char* n) {
        return GameObject::create(n, &parent.transform()).addComponent<Text>();
    }
    // Builds the panel hidden, so that OpenMe is what first shows it. The panel's anim reference
    // is left unset on purpose: the first test expects the panel to find the animator on its own
    // object.
    void SetUp() override {
        MenuTest::SetUp();
        save = &liveSave();
        root = &GameObject::create("AchievementPanel");
        root->setActive(false);
        anim = &addNamedStatesAnimator(*root, {"Idle", "PopupAnim", "PopUpAnimClose"});
        panel = &root->addComponent<AchievmentPanel>();
        coins = &text(*root, "Coins");
        panel->coinText = coins;
        GameObject& r = GameObject::create("Row", &root->transform());
        row = &r.addComponent<BouderAchievment>();
        row->index = 2;
        row->nameQuestText = name = &text(r, "Name");
        row->desQuestText = des = &text(r, "Des");
        row->rewardText = reward = &text(r, "Reward");
        row->processText = process = &text(r, "Process");
        row->fillImg = fill = &GameObject::create("Fill", &r.transform()).addComponent<Image>();
        row->lockClaim = lock = &GameObject::create("Lock", &r.transform());
        GameObject& m = GameObject::create("Menu");
        m.addComponent<MenuController>().achievementPanel = panel;
    }
    Animator* anim = nullptr;
    // The save record behind the row; its index must stay equal to row->index set in SetUp.
    SaveDataAchievement& record() { return save->saveDataAchievement[2]; }
};

TEST_F(AchievementTest, TheOpenPanelShowsTheCoinsTheFirstTierAndScrollsToTheBottom) {
    Utils::currentCoin = 40;
    panel->OpenMe(true);
    EXPECT_EQ(panel->anim.get(), anim) << "the panel's own player when the authors left it empty";
    EXPECT_TRUE(shown(*root));
    EXPECT_EQ(anim->currentStateName(0), "PopupAnim");
    EXPECT_EQ(coins->text, "40");
    EXPECT_EQ(name->text, "Killer 1");
    EXPECT_EQ(des->text, "Reach 5 (5)");
    EXPECT_EQ(reward->text, "50");
    EXPECT_EQ(process->text, "0/5");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    EXPECT_TRUE(shown(*lock));
    panel->OpenMe(false);
    EXPECT_EQ(anim->currentStateName(0), "PopUpAnimClose");
}

TEST_F(AchievementTest, SevenOfFiveShowsAFullBarAndTheClaimPaysAndMovesOn) {
    // A count of 7 against the first tier's 5 passes it. The text keeps the true count, 7/5, while
    // the bar stops at 1 and not at 1.4.
    save->DoAchievment(2, 7);
    ASSERT_TRUE(record().pass);
    Utils::currentCoin = 10;
    panel->OpenMe(true);
    EXPECT_EQ(process->text, "7/5");
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_FALSE(shown(*lock));

    row->BtnClaim();
    // The 10 coins held plus the tier's 50 make 60. The record moves to level 1 with count 0, so
    // the 2 above the need are not carried over.
    EXPECT_EQ(Utils::currentCoin, 60);
    EXPECT_EQ(coins->text, "60");
    EXPECT_TRUE(log.contains("pinpull: achievement 2 tier 1 claimed, coins 60"));
    EXPECT_EQ(record(), (SaveDataAchievement{1, 0, false}));
    EXPECT_EQ(name->text, "Killer 2");
    EXPECT_EQ(process->text, "0/10");
    EXPECT_TRUE(shown(*lock));

    row->BtnClaim();
    EXPECT_EQ(Utils::currentCoin, 60) << "nothing waits";
}

TEST_F(AchievementTest, TheLastTierClaimedIsShownAgainWithCountZero) {
    // Level 2 is the third and last tier, with its count of 25 reached and the claim waiting.
    record() = {2, 25, true};
    panel->OpenMe(true);
    EXPECT_EQ(name->text, "Killer 3");
    row->BtnClaim();
    EXPECT_EQ(Utils::currentCoin, 400);
    // The saved level runs one past the last tier, to 3, while the row stays at 2. Code that uses
    // the saved level as a tier index has to allow for that.
    EXPECT_EQ(record().currentLevel, 3);
    EXPECT_EQ(row->currentLevel, 2);
    EXPECT_EQ(name->text, "Killer 3");
    EXPECT_EQ(process->text, "0/25");
    EXPECT_EQ(reward->text, "400");
}

TEST_F(AchievementTest, ARowOutsideTheListShowsNothingAndClaimsNothing) {
    // Only the row's index changes. Opening logs one warning and leaves the texts empty, and the
    // claim then pays nothing.
    row->index = 7;
    panel->OpenMe(true);
    EXPECT_EQ(name->text, "");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    row->BtnClaim();
    EXPECT_EQ(Utils::currentCoin, 0);
}

} // namespace
} // namespace zq::minigame
