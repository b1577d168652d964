/*
 * Exercises the menu controller as the hub that opens the panels, shows the current level and
 * hands over to the play scene. menu() wires it to hidden panels, and its start runs only with the
 * next frame, so stored levels and flags are set before that frame. Later tests press the panel
 * buttons, enter levels and send the clip events through EventPopupDone. The level, the gift date
 * and the opening flags are shared static or stored state.
 */
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "minigame/play/game_manager.h"
#include "minigame/save/mini_game_flags.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// The menu scene with every panel hidden, as the authors leave it.
class MenuControllerTest : public testing::MenuTest {
protected:
    GameObject* settings = nullptr;
    GameObject* levels = nullptr;
    GameObject* gift = nullptr;
    GameObject* shop = nullptr;
    GameObject* castle = nullptr;
    GameObject* loading = nullptr;
    GameObject* badge = nullptr;
    Text* label = nullptr;
    InputField* input = nullptr;
    LevelPanel* levelPanel = nullptr;
    Animator* transition = nullptr;

    GameObject& hidden(const std::string& name) {
        GameObject& g = GameObject::create(name);
        g.setActive(false);
        return g;
    }
    // The menu controller, wired; its start runs with the next frame.
    MenuController& menu() {
        GameObject& root = GameObject::create("MenuController");
        MenuController& m = root.addComponent<MenuController>();
        settings = &GameObject::create("SettingPanel");
        m._settingPanel = &settings->addComponent<SettingPanel>();
        settings->setActive(false);
        levels = &GameObject::create("LevelPanel");
        levelPanel = &levels->addComponent<LevelPanel>();
        input = &GameObject::create("InputField", &levels->transform()).addComponent<InputField>();
        levelPanel->inputField = input;
        levels->setActive(false);
        m.levelPanel = levelPanel;
        gift = &hidden("DailyGift");
        shop = &hidden("SkinShop");
        castle = &hidden("Castle");
        loading = &hidden("Loading");
        badge = &hidden("WarningDailyReward");
        m._dailyGiftPanel = &gift->addComponent<DailyGiftPanel>();
        m.shopManager = &shop->addComponent<SkinShopManager>();
        m.castlePanel = &castle->addComponent<CastlePanel>();
        m.loadingPanel = loading;
        m.warningDailyReward = badge;
        label = &GameObject::create("TxtCurLevel").addComponent<Text>();
        m.txtCurLevel = label;
        GameObject& anim = GameObject::create("LoadingTransition");
        transition = &addNamedStatesAnimator(anim, {"idle", "loadingprocessAnim"});
        m.playAnimLoading = transition;
        return m;
    }
    // Counts only exact texts at error level. The controller's plain notices, such as "Show
    // Setting Panel", are logged there too, which is why the tests look for them here.
    int logged(const std::string& text) const {
        int n = 0;
        for (const std::string& t : log.texts(LogLevel::Error)) n += t == text;
        return n;
    }
};

TEST_F(MenuControllerTest, CreationMarksTheStandaloneModeAndTheFirstStaysLive) {
    ASSERT_FALSE(MiniGameFlags::runWithStandAlone);
    MenuController& first = menu();
    EXPECT_TRUE(MiniGameFlags::runWithStandAlone);
    EXPECT_TRUE(GameManager::runWithStandAlone());
    // Cleared by hand so that the second controller has to set it again, even though the first one
    // stays the live instance.
    MiniGameFlags::runWithStandAlone = false;
    GameObject::create("Second").addComponent<MenuController>();
    EXPECT_TRUE(MiniGameFlags::runWithStandAlone) << "every menu marks the mode";
    EXPECT_EQ(MenuController::Instance(), &first);
}

TEST_F(MenuControllerTest, StartShowsTheStoredLevelAndTheGiftBadge) {
    // The stored value is an index from 0, so 4 is shown as "LEVEL 5". The label stays empty until
    // the frame runs the controller's start.
    prefs().SetInt(Utils::LEVEL_KEY, 4);
    menu();
    EXPECT_EQ(label->text, "");
    frame();
    EXPECT_EQ(label->text, "LEVEL 5");
    EXPECT_TRUE(shown(*badge)) << "no claim stored: today's gift is open";
}

TEST_F(MenuControllerTest, FirstRunShowsLevelOne) {
    menu();
    frame();
    EXPECT_EQ(label->text, "LEVEL 1");
}

TEST_F(MenuControllerTest, TheBadgeStaysHiddenWhenTodayIsClaimedAndShownUntilThePanelOpens) {
    // Despite its name this call records a claim for today; it is made before the menu starts, so
    // the badge has no reason to show.
    Utils::HasClaimReward();
    MenuController& m = menu();
    frame();
    EXPECT_FALSE(shown(*badge));

    // A day later the claim is out of date, so the check raises the badge.
    clock->advanceMillis(24 * 3600 * 1000);
    m.CheckShowDailyGift();
    EXPECT_TRUE(shown(*badge)) << "the next day's gift";
    // Claiming now and checking again leaves the badge up, since the check can only show it.
    // Opening the gift panel is what hides it.
    Utils::HasClaimReward();
    m.CheckShowDailyGift();
    EXPECT_TRUE(shown(*badge)) << "the check never hides the badge";
    m.ShowDailyReward();
    EXPECT_FALSE(shown(*badge));
    EXPECT_TRUE(shown(*gift));
}

TEST_F(MenuControllerTest, TheHandOverFlagsOpenTheirPanelsAloneAndTogether) {
    // The four combinations show that neither flag hides, delays or triggers the other's panel.
    struct Case {
        bool achievement, castle;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        // Opens the state afresh for each case, so panels and flags of the previous case cannot
        // leak into this one.
        open();
        // Both accessors give write access to the shared flags. They are set before menu() because
        // the start in the first frame reads them and then clears them.
        MenuController::openAchievement() = c.achievement;
        MenuController::openCastle() = c.castle;
        menu();
        frame();
        const std::string which = std::to_string(c.achievement) + std::to_string(c.castle);
        EXPECT_EQ(shown(*levels), c.achievement) << which << ": the level choice, not the achievements";
        EXPECT_EQ(shown(*castle), c.castle) << which;
        EXPECT_FALSE(MiniGameFlags::openAchievement) << which;
        EXPECT_FALSE(MiniGameFlags::openCastle) << which;
        EXPECT_EQ(logged("=zoooooooooo= open achievment"), c.achievement ? 1 : 0) << which;
        EXPECT_EQ(logged("=zoooooooooo= open castle"), c.castle ? 1 : 0) << which;
        // Emptied so that the next case counts only its own messages.
        log.clear();
    }
}

TEST_F(MenuControllerTest, TheDelayedOpeningsWaitAThirdOfASecond) {
    MenuController& m = menu();
    frame();
    // Set after the start has run, so the two routines below are what opens the panels and clears
    // the flags.
    MiniGameFlags::openAchievement = true;
    MiniGameFlags::openCastle = true;
    m.startRoutine(m.OpenAchievement());
    m.startRoutine(m.OpenCastle());
    // Ten frames make 0.2 seconds, short of the third of a second. Ten more reach 0.4, by which
    // time both panels must be open.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(shown(*levels)) << "0.2 s in";
    EXPECT_FALSE(shown(*castle));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(shown(*levels));
    EXPECT_TRUE(shown(*castle));
    EXPECT_FALSE(MiniGameFlags::openAchievement);
    EXPECT_FALSE(MiniGameFlags::openCastle);
    EXPECT_EQ(logged("=zoooooooooo= open achievment"), 1);
    EXPECT_EQ(logged("=zoooooooooo= open castle"), 1);
}

TEST_F(MenuControllerTest, LevelInputsOutsideOneTo94ChangeNothing) {
    prefs().SetInt(Utils::LEVEL_KEY, 6);
    menu();
    frame();
    // Covers both sides of the range and text that is not purely a number: "12abc" and " 5" are
    // refused although a lenient parser would read 12 and 5.
    for (const char* text : {"0", "95", "-3", "abc", "", "12abc", " 5"}) {
        levels->setActive(true);
        input->setText(text);
        levelPanel->OnClickSelectLevel();
        // The stored index 6 and its label "LEVEL 7" must survive each refused input, with one
        // error message for each.
        EXPECT_EQ(Utils::LEVEL_INDEX, 6) << text;
        EXPECT_EQ(label->text, "LEVEL 7") << text;
        EXPECT_TRUE(shown(*levels)) << text << ": the panel stays open";
        EXPECT_EQ(logged("关卡输入错误！！！ 请输入1~94"), 1) << text;
        log.clear();
    }
}

TEST_F(MenuControllerTest, Level94IsTheLastAndTheChoiceIsNotStored) {
    prefs().SetInt(Utils::LEVEL_KEY, 6);
    menu();
    frame();
    levels->setActive(true);
    input->setText("94");
    levelPanel->OnClickSelectLevel();
    EXPECT_EQ(levelPanel->level, 94);
    // Level 94 becomes index 93, while the label shows the number as typed.
    EXPECT_EQ(Utils::LEVEL_INDEX, 93);
    EXPECT_EQ(label->text, "LEVEL 94");
    EXPECT_FALSE(shown(*levels));
    // The choice holds for this run only: the store still has 6, so a new start would return to
    // level 7.
    EXPECT_EQ(prefs().GetInt(Utils::LEVEL_KEY, -1), 6);
    EXPECT_EQ(logged("关卡输入错误！！！ 请输入1~94"), 0);
}

TEST_F(MenuControllerTest, ThePanelButtonsAreInertOnceLoadingHasBegun) {
    MenuController& m = menu();
    frame();
    m.ShowSetting();
    EXPECT_TRUE(shown(*settings));
    EXPECT_EQ(logged("Show Setting Panel"), 1);
    // Hidden again so that a later shown(*settings) could only come from a press after loading
    // began.
    settings->setActive(false);

    m.LoadScenePlay();
    // This flag is set as soon as the transition starts, and from then on the three panel calls do
    // nothing.
    EXPECT_TRUE(m.animLoading);
    EXPECT_EQ(transition->currentStateName(0), "loadingprocessAnim");
    m.ShowSetting();
    m.ShowDailyReward();
    m.ShowSkinShop();
    EXPECT_FALSE(shown(*settings));
    EXPECT_FALSE(shown(*gift));
    EXPECT_FALSE(shown(*shop));
    EXPECT_TRUE(shown(*badge)) << "the gift panel never opened";
    // The count stays at 1, so the refused press ended before it logged its message.
    EXPECT_EQ(logged("Show Setting Panel"), 1);
}

TEST_F(MenuControllerTest, TheTransitionsEventsShowTheLoadingScreenAndLoadThePlayScene) {
    MenuController& m = menu();
    frame();
    bool built = false;
    // A stand-alone scene builder that only notes it ran, which lets the test see in which frame
    // the load happens.
    engine().scenes().registerScene("MainGame", [&](Scene&) { built = true; });
    m.LoadScenePlay();
    // The relay sits on the animator's own object, where the transition clip's events arrive.
    EventPopupDone& relay = transition->gameObject().addComponent<EventPopupDone>();
    EXPECT_EQ(relay.coinTemp, 100);
    relay.EventDone();
    EXPECT_TRUE(shown(*loading));
    // Asks for the scene but does not build it at once, so the rest of the current frame still
    // runs in the menu.
    relay.EventLoadScene();
    EXPECT_FALSE(built) << "the load waits for the next frame";
    frame();
    EXPECT_TRUE(built);
    EXPECT_EQ(engine().scenes().activeScene().name(), "MainGame");
}

TEST_F(MenuControllerTest, ThePopUpEventsCloseTheirObjectAndLetThePlayBegin) {
    GameObject& pop = GameObject::create("Popup");
    EventPopupDone& relay = pop.addComponent<EventPopupDone>();
    // Closes the object that carries the relay, so it needs no reference to the popup.
    relay.EventClosePopUp();
    EXPECT_FALSE(shown(pop));

    GameObject& playRoot = GameObject::create("GameManager");
    GameManager& gm = playRoot.addComponent<GameManager>();
    Text& winCoins = GameObject::create("TxtCoinWin").addComponent<Text>();
    gm.txtCoinWin = &winCoins;
    // The two coin events below together raise this from 40 to 80 and refresh the win text. The
    // relay is given no game manager and has to find the live one.
    gm.coinTemp = 40;
    GameObject& loadingScreen = GameObject::create("Loading");
    EventPopupDone& loadingRelay = loadingScreen.addComponent<EventPopupDone>();
    loadingRelay.EventCoinFly();
    loadingRelay.EventCoinFly();
    EXPECT_EQ(gm.coinTemp, 80);
    EXPECT_EQ(winCoins.text, "80");
    EXPECT_EQ(gm.gameState, GAMESTATE::BEGIN);
    // Hides the loading screen and moves the game from BEGIN to PLAYING; the coin events before it
    // leave the state alone.
    loadingRelay.EventDisableLoading();
    EXPECT_FALSE(shown(loadingScreen));
    EXPECT_EQ(gm.gameState, GAMESTATE::PLAYING);
}

} // namespace
} // namespace zq::minigame
