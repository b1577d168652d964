/*
 * Builds a menu with a skin shop, a gift panel and a live save, then clicks tiles and presses the
 * unlock button to check ownership, coins, selection and display. A click previews a hero, and an
 * owned hero also becomes the current one and gets the border. BtnUnlock acts on the last clicked
 * hero, either charging coins or leading to the gift panel. build() needs an open engine, and one
 * test repeats open() and build() to read the save back.
 */
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/skin_shop_item.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "minigame/save/data_param.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// The menu with its hidden shop of six tiles (hero i costs 300 i; hero 5
// comes with the day-7 gift) and its hidden gift panel.
class SkinShopTest : public testing::MenuTest {
protected:
    // Raw pointers into the scene. build() sets them all and must run again after the engine is
    // reopened.
    MenuController* menu = nullptr;
    GameObject* root = nullptr;
    SkinShopManager* shop = nullptr;
    Animator* anim = nullptr;
    std::vector<SkinShopItem*> tiles;
    GameObject *buyNow = nullptr, *dailyReward = nullptr, *gift = nullptr, *badge = nullptr;
    Text *price = nullptr, *coins = nullptr;

    void SetUp() override {
        // The base opens the engine and its scene first, since build() creates objects in them.
        MenuTest::SetUp();
        build();
    }
    // "<skin>: <the data's skins it takes in>" of the preview.
    std::string wornSkin() const {
        // The preview wears a new skin that takes in the hero's skin by name, giving "new-skin:
        // skin2" for hero 2. Without parts the text ends at the colon.
        const SkeletonSkin& s = shop->saPlayer->skeleton().skin();
        std::string out = s.name + ":";
        for (const std::string& part : s.parts) out += " " + part;
        return out;
    }
    void build() {
        // Drops the pointers of an earlier build(), so that index i stays hero i.
        tiles.clear();
        // The save must be live before the frame at the end of build(), when the menu starts and
        // the shop fills its tiles from the saved heroes.
        liveSave();
        GameObject& m = GameObject::create("Menu");
        menu = &m.addComponent<MenuController>();
        root = &GameObject::create("SkinShop");
        // Hidden before the shop component is added, so the tiles get their first state from the
        // menu's start and not from the shop being shown.
        root->setActive(false);
        anim = &addNamedStatesAnimator(*root, {"Idle", "PopupAnim", "PopUpAnimClose"});
        shop = &root->addComponent<SkinShopManager>();
        shop->menuController = menu;
        shop->saPlayer = &GameObject::create("Preview", &root->transform()).addComponent<SkeletonGraphic>();
        auto skins = std::make_shared<SkeletonData>();
        // The names match the nameSkin values that liveSave() gives the heroes, so the preview can
        // find the skin of each.
        for (int i = 0; i < 6; ++i) skins->skins.push_back("skin" + std::to_string(i));
        shop->saPlayer->setSkeletonData(skins);
        buyNow = &GameObject::create("BtnBuyNow", &root->transform());
        dailyReward = &GameObject::create("BtnDailyReward", &root->transform());
        shop->btnBuyNow = buyNow;
        shop->btnDailyReward = dailyReward;
        shop->txtPrice = price = &GameObject::create("Price", &root->transform()).addComponent<Text>();
        shop->txtCurCoin = coins = &GameObject::create("Coins", &root->transform()).addComponent<Text>();
        for (int i = 0; i < 6; ++i) {
            // Two separate sprites per hero let a test tell by pointer which picture a tile shows;
            // index 1 is the owned one.
            shop->spriteHero.push_back({{{std::make_shared<Sprite>(), std::make_shared<Sprite>()}}});
            GameObject& g = GameObject::create("Hero" + std::to_string(i), &root->transform());
            auto& tile = g.addComponent<SkinShopItem>();
            tile.shopManager = shop;
            tile.index = i;
            tile.icon = &g.addComponent<Image>();
            tile.bouder = &GameObject::create("Border", &g.transform()).addComponent<Image>();
            tile.nameText = &GameObject::create("Name", &g.transform()).addComponent<Text>();
            tile.lockObj = &GameObject::create("Lock", &g.transform());
            shop->skinShopItem.emplace_back(&tile);
            tiles.push_back(&tile);
        }
        menu->shopManager = shop;
        gift = &GameObject::create("DailyGift");
        gift->setActive(false);
        menu->_dailyGiftPanel = &gift->addComponent<DailyGiftPanel>();
        badge = &GameObject::create("Badge");
        menu->warningDailyReward = badge;
        frame();
    }
    bool owned(int i) { return DataController::instance()->savehero[static_cast<std::size_t>(i)].unlock; }
    bool ownedPicture(int i) {
        return tiles[static_cast<std::size_t>(i)]->icon->sprite == shop->spriteHero[static_cast<std::size_t>(i)].info.avatar[1];
    }
    bool locked(int i) { return tiles[static_cast<std::size_t>(i)]->lockObj->activeSelf(); }
    // The border is switched through its Image component, while the lock is a whole node, so the
    // two are read in different ways.
    bool border(int i) { return tiles[static_cast<std::size_t>(i)]->bouder->enabled(); }
};

TEST_F(SkinShopTest, AFreshShopOwnsAndBordersOnlyTheFirstHero) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ownedPicture(i), i == 0) << i;
        EXPECT_EQ(locked(i), i != 0) << i;
        EXPECT_EQ(border(i), i == 0) << i;
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->nameText->text, "hero" + std::to_string(i));
    }
    // Hero 0 costs 300 * 0 = 0 and is owned from the start, so neither button is offered.
    EXPECT_EQ(price->text, "0");
    EXPECT_FALSE(shown(*buyNow));
    EXPECT_FALSE(shown(*dailyReward));
    EXPECT_EQ(shop->saPlayer->skeleton().setupPoses(), 1) << "Init at the menu start";

    Utils::currentCoin = 250;
    menu->ShowSkinShop();
    EXPECT_TRUE(shown(*root));
    EXPECT_EQ(shop->anim.get(), anim) << "its own player when the authors left it empty";
    EXPECT_EQ(coins->text, "250");
    EXPECT_EQ(anim->currentStateName(0), "PopupAnim");
    EXPECT_EQ(wornSkin(), "new-skin: skin0");
    EXPECT_EQ(shop->saPlayer->skeleton().slotSetupPoses(), 1);
    EXPECT_EQ(shop->saPlayer->skeleton().applied(), 1) << "the running animation poses it again";
    shop->OnHideShop();
    EXPECT_EQ(anim->currentStateName(0), "PopUpAnimClose");
}

TEST_F(SkinShopTest, ALockedCoinHeroWithoutTheCoinsShowsTheBuyButtonWhichChangesNothing) {
    Utils::currentCoin = 100;
    root->setActive(true);
    // Hero 2 costs 300 * 2 = 600 against 100 coins. The click still changes the price, the preview
    // and currentClickHero, while the border and DataParam::currentHero stay with hero 0.
    tiles[2]->Click();
    EXPECT_TRUE(shown(*buyNow));
    EXPECT_FALSE(shown(*dailyReward));
    EXPECT_EQ(shop->currentClickHero, 2);
    EXPECT_EQ(price->text, "600");
    EXPECT_EQ(wornSkin(), "new-skin: skin2");
    EXPECT_TRUE(border(0));
    EXPECT_FALSE(border(2));
    EXPECT_EQ(DataParam::currentHero, 0);
    shop->BtnUnlock();
    EXPECT_EQ(Utils::currentCoin, 100);
    EXPECT_FALSE(owned(2));
    EXPECT_TRUE(locked(2));
}

TEST_F(SkinShopTest, ABoughtHeroIsOwnedOnceTheBorderMovesOnlyWithTheNextClickAndItLasts) {
    Utils::currentCoin = 1000;
    root->setActive(true);
    tiles[2]->Click();
    // 1000 coins minus the price of 600 leaves 400. The coin label, the tile and the buy button
    // follow at once, without another click.
    shop->BtnUnlock();
    EXPECT_TRUE(owned(2));
    EXPECT_EQ(Utils::currentCoin, 400);
    EXPECT_EQ(coins->text, "400");
    EXPECT_TRUE(log.contains("pinpull: hero 2 bought, coins 400"));
    EXPECT_TRUE(ownedPicture(2));
    EXPECT_FALSE(locked(2));
    EXPECT_FALSE(shown(*buyNow));
    EXPECT_TRUE(border(0)) << "bought is not selected";
    EXPECT_FALSE(border(2));

    // No tile was clicked in between, so this press meets the same hero, now owned.
    shop->BtnUnlock();
    EXPECT_EQ(Utils::currentCoin, 400) << "a doubled buy charges once";

    // The same click that could only preview the hero before the purchase now selects it as well.
    tiles[2]->Click();
    EXPECT_EQ(DataParam::currentHero, 2);
    EXPECT_TRUE(border(2));
    EXPECT_FALSE(border(0));
    EXPECT_FALSE(shown(*buyNow));

    frame();
    // Reopens the engine over the same temporary store; build() then makes a new save controller,
    // so the checks below see what was kept.
    open();
    build();
    EXPECT_TRUE(owned(2));
    EXPECT_EQ(Utils::currentCoin, 400);
    EXPECT_EQ(DataParam::currentHero, 2);
    EXPECT_TRUE(border(2));
}

TEST_F(SkinShopTest, TheDailyRewardHeroLeadsToTheGiftPanel) {
    root->setActive(true);
    // liveSave() marks hero 5 as DAILYREWARD, so the gift button appears instead of the coin
    // purchase, although its price field holds 1500.
    tiles[5]->Click();
    EXPECT_FALSE(shown(*buyNow));
    EXPECT_TRUE(shown(*dailyReward));
    // For this kind of hero the unlock call swaps the shop for the gift panel and hides the badge,
    // but gives nothing; the hero stays locked.
    shop->BtnUnlock();
    EXPECT_FALSE(shown(*root));
    EXPECT_TRUE(shown(*gift));
    EXPECT_FALSE(shown(*badge));
    EXPECT_FALSE(owned(5));
}

TEST_F(SkinShopTest, TheDaySevenGiftUnlocksHeroFiveWhileTheShopIsClosed) {
    Utils::curDailyGift = 7;
    menu->_dailyGiftPanel->TakeSpecialGift();
    EXPECT_TRUE(owned(5));
    EXPECT_EQ(DataParam::currentHero, 0) << "given, not selected";
    // The gift changed the save while the shop was hidden; this call brings the tiles up to date
    // without showing it.
    shop->DisplayBegin();
    EXPECT_TRUE(ownedPicture(5));
    EXPECT_FALSE(locked(5));
}

// A hero whose skin the preview's skeleton lacks wears the fresh skin alone.
TEST_F(SkinShopTest, ASkinTheSkeletonLacksLeavesTheFreshSkinEmpty) {
    // Replaces the data from build() with one that has no skins, so the lookup of skin3 must fail.
    // ChangeSkin still puts on the new skin, so the hero worn before doesn't linger, and the
    // missing name goes to the log.
    shop->saPlayer->setSkeletonData(std::make_shared<SkeletonData>());
    shop->ChangeSkin("skin3");
    EXPECT_EQ(wornSkin(), "new-skin:");
    EXPECT_TRUE(log.contains("skin shop: the preview has no skin skin3"));
}

} // namespace
} // namespace zq::minigame
