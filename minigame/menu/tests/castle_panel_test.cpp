/*
 * Plays castle purchases step by step: the press starts a draw, picture changes count down, the
 * landing charges the coins and saves the slot, and closing the draw sends the hammer to the
 * piece. The tests call the clip events by hand in that order, or through the menu's relay, and
 * also out of order or twice. Price, level and coins are shared through DataParam, Utils and the
 * live save, so the checks compare the panel's texts with those values.
 */
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "minigame/save/data_param.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// The castle panel shown, its 27 pieces the children of BG (each its own
// picture, placed apart), prices 100, 200, ... 2700, and the live save.
class CastlePanelTest : public testing::MenuTest {
protected:
    DataController* save = nullptr;
    GameObject* root = nullptr;
    CastlePanel* panel = nullptr;
    // Holds the sprite of piece i at index i, so a test can tell by pointer which piece the draw
    // displays.
    std::vector<std::shared_ptr<Sprite>> pictures;
    GameObject *hammer = nullptr, *smoke = nullptr, *dust = nullptr, *buy = nullptr, *close = nullptr,
               *closeDraw = nullptr, *take = nullptr, *draw = nullptr;
    Animator* drawAnim = nullptr;
    Image* display = nullptr;
    Text *price = nullptr, *coins = nullptr;

    GameObject& child(const std::string& name, GameObject& parent, bool active = true) {
        GameObject& g = GameObject::create(name, &parent.transform());
        g.setActive(active);
        return g;
    }
    // Builds the objects but connects only BG, the prices and the hammer's skeleton; the other
    // references wait for wire(). The root stays hidden meanwhile.
    void SetUp() override {
        MenuTest::SetUp();
        save = &liveSave();
        root = &GameObject::create("CastlePanel");
        root->setActive(false);
        panel = &root->addComponent<CastlePanel>();
        GameObject& bg = child("BG", *root);
        for (int i = 0; i < 27; ++i) {
            GameObject& piece = child("piece" + std::to_string(i), bg);
            // The x coordinate equals the slot number, so a hammer or smoke at (10, 2, 0) proves
            // that it went to slot 10.
            piece.transform().setPosition({static_cast<float>(i), 2, 0});
            auto& img = piece.addComponent<Image>();
            img.sprite = std::make_shared<Sprite>();
            pictures.push_back(img.sprite);
        }
        panel->BG = &bg;
        // Has to run after the 27 children exist, since the pieces are gathered from BG.
        panel->GatherCastle();
        // With this list the price at castle level n is 100 * (n + 1): level 0 costs 100, level 26
        // costs 2700.
        for (int i = 1; i <= 27; ++i) panel->prices.push_back(100 * i);
        hammer = &child("Hammer", *root, false);
        panel->sk = &hammer->addComponent<SkeletonGraphic>();
        smoke = &child("SmokeHouse", *root, false);
        dust = &child("SmokeBua", *root, false);
        buy = &child("BtnBuy", *root);
        close = &child("BtnClose", *root);
        closeDraw = &child("BtnCloseAnimPanel", *root, false);
        take = &child("EffectTake", *root, false);
        draw = &child("Draw", *root, false);
        drawAnim = &addNamedStatesAnimator(*draw, {"Idle", "Draw"});
        // Starts switched off, so a later enabled() shows that the purchase itself turned the draw
        // on.
        drawAnim->setEnabled(false);
        display = &child("Display", *draw).addComponent<Image>();
        // An x and a z other than zero let the first test see that landing clears both and keeps
        // y: (5, 7, 3) becomes (0, 7, 0).
        display->gameObject().transform().setLocalPosition({5, 7, 3});
        price = &child("Price", *root).addComponent<Text>();
        coins = &child("Coins", *root).addComponent<Text>();
    }
    // Kept apart from SetUp so that a test can first change the save or the castle level.
    // DisplayBegin reads them here, and the root is shown last, with its references in place.
    void wire() {
        panel->effectsmokehouse = smoke;
        panel->effectsmokebua = dust;
        panel->btnBuy = buy;
        panel->btnClose = close;
        panel->btnCloseAnimPanel = closeDraw;
        panel->effectTake = take;
        panel->AnimPanel = drawAnim;
        panel->displayImg = display;
        panel->priceText = price;
        panel->coinText = coins;
        panel->DisplayBegin();
        root->setActive(true);
    }
    // Brings the draw to its landing. The flips must come first, because a landing event with
    // flips still to go is ignored.
    void land() {
        for (int i = 0; i < CastlePanel::kDrawChanges; ++i) panel->EventChangeImg();
        panel->EventDisableAnim();
    }
    // Closes the draw and lets the hammer finish. It strikes for about 3 seconds, so four steps of
    // 1 second carry it past the end.
    void hammerDone() {
        panel->CloseANimPanel();
        for (int i = 0; i < 4; ++i) engine().step(1.0);
    }
    // One purchase from the press to idle (the smoke hides itself).
    void purchase() {
        // These steps must keep this order. The smoke is then hidden by hand, because the panel
        // refuses to close while it shows.
        panel->BtnFindObj();
        land();
        hammerDone();
        smoke->setActive(false);
    }
    // Counts the owned slots in the save, not the visible pieces, so it tells what was really
    // recorded.
    int built() const {
        int n = 0;
        for (const SaveCastle& c : save->saveCastle) n += c.unlock;
        return n;
    }
};

TEST_F(CastlePanelTest, TheFirstPurchaseBuildsSlotTenForTheFirstPriceThroughTheDraw) {
    wire();
    EXPECT_EQ(price->text, "100");
    EXPECT_EQ(built(), 0);
    Utils::currentCoin = 1000;

    panel->BtnFindObj();
    EXPECT_TRUE(panel->findout);
    EXPECT_EQ(panel->randomCastle, 10);
    // The countdown starts at 10, one for each picture change before the draw may land.
    EXPECT_EQ(panel->countChangeImg, 10);
    EXPECT_TRUE(log.contains("random castle:10"));
    EXPECT_FALSE(shown(*buy));
    EXPECT_FALSE(shown(*close));
    EXPECT_TRUE(shown(*draw));
    EXPECT_TRUE(drawAnim->enabled());

    // Nine flips show random pieces, the tenth the drawn one; nothing is
    // charged until the draw lands, and its close button is not there yet.
    for (int i = 0; i < 9; ++i) panel->EventChangeImg();
    // One flip is still to go, so this early landing event must neither charge nor show the close
    // button.
    panel->EventDisableAnim();
    EXPECT_EQ(Utils::currentCoin, 1000);
    panel->CloseANimPanel();
    EXPECT_TRUE(shown(*draw)) << "no close before landing";
    panel->EventChangeImg();
    // The last flip has to show the slot chosen at the press, whatever the nine before it showed.
    EXPECT_EQ(display->sprite, pictures[10]);

    panel->EventDisableAnim();
    EXPECT_TRUE(save->saveCastle[10].unlock);
    EXPECT_EQ(built(), 1);
    // The price at level 0 was 100, so 1000 becomes 900. The level then rises to 1, which makes
    // the next price 200.
    EXPECT_EQ(Utils::currentCoin, 900);
    EXPECT_EQ(coins->text, "900");
    EXPECT_TRUE(log.contains("pinpull: castle slot 10, coins 900"));
    EXPECT_EQ(DataParam::currentLevelCastle, 1);
    EXPECT_EQ(price->text, "200");
    EXPECT_TRUE(shown(*closeDraw));
    EXPECT_TRUE(shown(*take));
    EXPECT_FALSE(drawAnim->enabled());
    EXPECT_EQ(display->gameObject().transform().localPosition(), (Vector3{0, 7, 0}));

    panel->EventDisableAnim();
    EXPECT_EQ(Utils::currentCoin, 900) << "a doubled event charges once";
    EXPECT_EQ(DataParam::currentLevelCastle, 1);

    panel->CloseANimPanel();
    EXPECT_FALSE(shown(*closeDraw));
    EXPECT_FALSE(shown(*draw));
    EXPECT_FALSE(shown(*take));
    EXPECT_TRUE(shown(*hammer));
    EXPECT_EQ(hammer->transform().position(), (Vector3{10, 2, 0}));
    panel->CloseMe();
    EXPECT_TRUE(shown(*root)) << "no close while the hammer strikes";
    panel->BtnFindObj();
    EXPECT_FALSE(panel->findout) << "no purchase while the hammer strikes";

    // Brackets the hammer's time: still striking after 2.9 seconds, gone after 3.1. The smoke then
    // appears at the same piece and both buttons return.
    engine().step(2.9);
    EXPECT_TRUE(shown(*hammer));
    engine().step(0.2);
    EXPECT_FALSE(shown(*hammer));
    EXPECT_TRUE(shown(*smoke));
    EXPECT_EQ(smoke->transform().position(), (Vector3{10, 2, 0}));
    EXPECT_TRUE(panel->castle[10]->gameObject().activeSelf());
    EXPECT_TRUE(shown(*buy));
    EXPECT_TRUE(shown(*close));
    panel->CloseMe();
    EXPECT_TRUE(shown(*root)) << "no close while the smoke shows";
    smoke->setActive(false);
    panel->CloseMe();
    EXPECT_FALSE(shown(*root));
}

TEST_F(CastlePanelTest, APurchaseIsInTheStoreWhenItsFrameEnds) {
    wire();
    Utils::currentCoin = 250;
    purchase();
    // Ending the frame is what this test relies on to get the purchase stored. The state is then
    // opened again and loaded afresh, and 250 less the price of 100 must come back as 150.
    frame();
    open();
    DataController& back = liveSave();
    EXPECT_TRUE(back.saveCastle[10].unlock);
    EXPECT_EQ(DataParam::currentLevelCastle, 1);
    EXPECT_EQ(Utils::currentCoin, 150);
}

TEST_F(CastlePanelTest, TooFewCoinsDoNothingAndExactlyThePriceLeavesZero) {
    wire();
    // One coin below the first price: the press must not even start the draw. With 100 the same
    // press goes through and leaves 0.
    Utils::currentCoin = 99;
    panel->BtnFindObj();
    EXPECT_FALSE(panel->findout);
    EXPECT_TRUE(shown(*buy));
    EXPECT_FALSE(shown(*draw));
    Utils::currentCoin = 100;
    purchase();
    EXPECT_EQ(Utils::currentCoin, 0);
    EXPECT_EQ(coins->text, "0");
    EXPECT_EQ(built(), 1);
}

TEST_F(CastlePanelTest, AllPiecesBuildOnceEachAndTheLastPriceRepeats) {
    wire();
    // The prices 100 to 2700 add up to 37800. The 5 extra coins must be left at the end, which
    // shows that each price was charged exactly once.
    const int total = std::accumulate(panel->prices.begin(), panel->prices.end(), 0);
    Utils::currentCoin = total + 5;
    std::set<int> slots;
    for (int k = 0; k < 27; ++k) {
        purchase();
        slots.insert(panel->randomCastle);
        EXPECT_EQ(built(), k + 1);
        // After the 26th purchase (k = 25) the level is 26 and the price 2700. The 27th cannot
        // raise the level further, so the text stays the same.
        if (k >= 25) {
            EXPECT_EQ(price->text, "2700") << k;
        }
    }
    // The set drops duplicates, so 27 entries prove that no slot was drawn twice.
    EXPECT_EQ(slots.size(), 27u);
    EXPECT_EQ(DataParam::currentLevelCastle, 26);
    EXPECT_EQ(Utils::currentCoin, 5);
    EXPECT_FALSE(shown(*buy)) << "nothing left to build";

    panel->BtnFindObj();
    EXPECT_FALSE(panel->findout);
    EXPECT_EQ(Utils::currentCoin, 5);
    // Showing the panel again must not bring the buy button back once the castle is complete.
    root->setActive(false);
    root->setActive(true);
    EXPECT_FALSE(shown(*buy));
}

TEST_F(CastlePanelTest, SlotTenBuiltAtLevelZeroDrawsAnotherSlot) {
    // Set before wire(), so the panel starts with slot 10 built while the level is still 0. The
    // usual first pick is taken, and the draw has to find a free slot; with the new piece two are
    // built.
    save->saveCastle[10].unlock = true;
    wire();
    EXPECT_TRUE(panel->castle[10]->gameObject().activeSelf());
    Utils::currentCoin = 100;
    purchase();
    EXPECT_NE(panel->randomCastle, 10);
    EXPECT_TRUE(save->saveCastle[static_cast<std::size_t>(panel->randomCastle)].unlock);
    EXPECT_EQ(built(), 2);
    EXPECT_EQ(Utils::currentCoin, 0);
}

TEST_F(CastlePanelTest, DisplayBeginShowsTheSavedPiecesAndResetsTheHammer) {
    save->saveCastle[3].unlock = true;
    save->saveCastle[20].unlock = true;
    // The price follows the level and not the chosen slots: level 2 gives the third price, 300.
    DataParam::currentLevelCastle = 2;
    wire();
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(panel->castle[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i == 3 || i == 20) << i;
    EXPECT_EQ(price->text, "300");
    // Counts the resets to the setup pose; the single one comes from wire().
    EXPECT_EQ(panel->sk->skeleton().setupPoses(), 1);
    EXPECT_EQ(panel->castle.size(), 27u);
    panel->GatherCastle();
    EXPECT_EQ(panel->castle.size(), 27u) << "gathered once";
}

TEST_F(CastlePanelTest, TheHammerStrikeRaisesTheDust) {
    wire();
    // Both entries send the same event name, "hit". Only the animation's name decides, so "Idle"
    // raises no dust and "Bua dap" does.
    TrackEntry other;
    other.animation = "Idle";
    panel->Event(other, "hit");
    EXPECT_FALSE(shown(*dust));
    TrackEntry strike;
    strike.animation = "Bua dap";
    panel->Event(strike, "hit");
    EXPECT_TRUE(shown(*dust));
    EXPECT_TRUE(log.contains("======= Bua dap ========"));
}

// While the panel is shown the hammer's own events reach it: its strike
// raises the dust; hidden, the panel hears nothing.
TEST_F(CastlePanelTest, TheHammersNamedEventReachesTheShownPanel) {
    wire();
    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"Bua dap", 0.6f}};
    // The strike comes 0.3 seconds into a clip of 0.6, so the first step of 0.2 falls short of it
    // and the second, at 0.4, has passed it.
    data->events["Bua dap"] = {{"hit", 0.3f}};
    panel->sk->setSkeletonData(data);
    // Hiding and showing the panel makes it attach its handler again now that the hammer has its
    // skeleton data.
    panel->gameObject().setActive(false);
    panel->gameObject().setActive(true);
    hammer->setActive(true);
    panel->sk->AnimationState().SetAnimation(0, "Bua dap", true);
    engine().step(0.2);
    EXPECT_FALSE(shown(*dust));
    engine().step(0.2);
    EXPECT_TRUE(shown(*dust));
    dust->setActive(false);
    panel->gameObject().setActive(false);
    EXPECT_EQ(panel->sk->AnimationState().eventHandlerCount(), 0u);
    // From 0.4 seconds another 0.6 passes the next loop's strike at 0.9. With the panel hidden no
    // handler is left, so the dust stays down.
    panel->sk->AnimationState().Update(0.6f);
    EXPECT_FALSE(shown(*dust));
}

TEST_F(CastlePanelTest, TheDrawClipsEventsReachTheMenusCastle) {
    wire();
    GameObject& m = GameObject::create("Menu");
    m.addComponent<MenuController>().castlePanel = panel;
    // The relay is given no panel; it has to reach the castle through the menu controller created
    // above.
    auto& relay = draw->addComponent<EventPopupDone>();
    Utils::currentCoin = 100;
    panel->BtnFindObj();
    for (int i = 0; i < 10; ++i) relay.EventChangeImage();
    relay.EventDisableAnimCastle();
    // A clip may send its last event twice. The coins must stop at 0, and a second charge would
    // show here.
    relay.EventDisableAnimCastle();
    EXPECT_TRUE(save->saveCastle[10].unlock);
    EXPECT_EQ(Utils::currentCoin, 0);
}

} // namespace
} // namespace zq::minigame
