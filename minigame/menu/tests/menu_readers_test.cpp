/*
 * Decodes object templates from JSON text and checks that the menu's component readers turn node
 * paths, asset addresses and plain values into component fields. The fixture fills the reader
 * registry before each test, and its two loaders differ in how they answer asset requests. The
 * success tests load a template, instantiate its root and compare references with what is found at
 * the same path in the copy, so pointer identity shows that a reference leads into the copy. The
 * refusal tests expect no template and a message that names the trouble.
 */
#include "core/common/singleton_registry.h"
#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/bouder_achievment.h"
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_content_readers.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/reward_item.h"
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/skin_shop_item.h"
#include "minigame/menu/skin_shop_manager.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"
#include "platform/render/image_decoder.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace zq::minigame {
namespace {

// Rebuilds the reader registry for each test and offers two ways to decode a template. Both give a
// null pointer on failure and leave the reason in error, so a caller checks the pointer first.
class MenuReaders : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;

    // The reset comes before Instance() so that the readers go into the registry that the test's
    // decoding will consult. The menu's own readers are the ones under test; the lambdas after
    // them supply the platform components that menu fields refer to.
    void SetUp() override {
        resetSingletons();
        auto& readers = content::TemplateComponentReaders::Instance();
        registerMinigameMenuContent(readers);
        // The platform readers ignore their JSON and just add the component. That is enough here,
        // because a reference such as txtCurLevel needs only a node that carries a Text, whatever
        // its settings.
        readers.add("Text", [](GameObject& go, const nlohmann::json&) { go.addComponent<Text>(); });
        readers.add("InputField", [](GameObject& go, const nlohmann::json&) { go.addComponent<InputField>(); });
        readers.add("Button", [](GameObject& go, const nlohmann::json&) { go.addComponent<Button>(); });
        readers.add("Animator", [](GameObject& go, const nlohmann::json&) { go.addComponent<Animator>(); });
        readers.add("Image", [](GameObject& go, const nlohmann::json&) { go.addComponent<Image>(); });
        readers.add("ScrollRect", [](GameObject& go, const nlohmann::json&) { go.addComponent<ScrollRect>(); });
        readers.add("SkeletonGraphic", [](GameObject& go, const nlohmann::json&) { go.addComponent<SkeletonGraphic>(); });
    }
    void TearDown() override { resetSingletons(); }
    // Decodes text with a resolver that refuses every asset, so this loader suits templates that
    // hold no asset addresses.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        auto none = [](const std::string& address, AssetKind, std::string& why) -> std::shared_ptr<Asset> {
            why = "no asset " + address;
            return nullptr;
        };
        // The decoder yields a general asset, so the result is narrowed to the template type. The
        // two loaders make the same call except for the resolver in the last argument.
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error, none));
    }
    // Sprites at any "sprites/..." address, one per address.
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    // Decodes text with a resolver that answers sprite requests under sprites/ and refuses the
    // rest. The lambda captures this because it records what it hands out in the sprites map,
    // which the tests read afterwards to compare pointers.
    std::shared_ptr<ObjectTemplate> loadWithSprites(const std::string& text, std::string& error) {
        auto some = [this](const std::string& address, AssetKind kind, std::string& why) -> std::shared_ptr<Asset> {
            // rfind with position 0 can match only at the front, so this is a prefix test:
            // "sprites/sel" passes and "textures/x" is refused, as is another asset kind at a
            // sprites/ address.
            if (kind != AssetKind::Sprite || address.rfind("sprites/", 0) != 0) {
                why = "no asset " + address;
                return nullptr;
            }
            // operator[] inserts an empty pointer at the first request for an address, and the
            // next line fills it. Later requests find the same sprite, so equal addresses give
            // equal pointers and different addresses give different ones.
            auto& s = sprites[address];
            if (!s) s = std::make_shared<Sprite>();
            return s;
        };
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error, some));
    }
};

// Paths start below the template's root, so "Levels/Input" is the Input child of Levels under
// Canvas. Menu comes first and names nodes that appear later in the text, so its references can't
// be settled while the nodes are read in order.
constexpr const char* kMenu = R"({"name": "Canvas", "children": [
    {"name": "Menu", "components": [
      {"type": "MenuController", "_settingPanel": "Setting", "levelPanel": "Levels", "playAnimLoading": "Fade",
       "txtCurLevel": "Level", "loadingPanel": "Loading", "warningDailyReward": "Badge", "castlePanel": null}]},
    {"name": "Level", "components": [{"type": "Text"}]},
    {"name": "Loading"}, {"name": "Badge"},
    {"name": "Fade", "components": [{"type": "Animator"}, {"type": "EventPopupDone"}]},
    {"name": "Levels", "components": [{"type": "LevelPanel", "inputField": "Levels/Input", "btnSelectLevel": "Levels/Go"}],
     "children": [{"name": "Input", "components": [{"type": "InputField"}]},
                  {"name": "Go", "components": [{"type": "Button"}]}]},
    {"name": "Setting", "components": [{"type": "Animator"},
      {"type": "SettingPanel", "anim": "Setting", "txtVersion": "Setting/Version", "gSoundOn": "Setting/On",
       "gSoundOff": "Setting/Off"}],
     "children": [{"name": "Version", "components": [{"type": "Text"}]}, {"name": "On"}, {"name": "Off"}]}]})";

TEST_F(MenuReaders, AMenuTemplatePointsAtItsOwnCopies) {
    std::string error;
    auto menuTemplate = load(kMenu, error);
    ASSERT_TRUE(menuTemplate) << error;
    GameObject& copy = instantiate(*menuTemplate->root);
    // Looks a path up from the copy's root, matching the way paths are written in the template, so
    // the same string serves both sides of a comparison.
    auto find = [&](const char* path) -> GameObject& {
        Transform* t = copy.transform().find(path);
        EXPECT_TRUE(t) << path;
        return t->gameObject();
    };
    auto* menu = find("Menu").getComponent<MenuController>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->_settingPanel.get(), find("Setting").getComponent<SettingPanel>());
    EXPECT_EQ(menu->levelPanel.get(), find("Levels").getComponent<LevelPanel>());
    EXPECT_EQ(menu->playAnimLoading.get(), find("Fade").getComponent<Animator>());
    EXPECT_EQ(menu->txtCurLevel.get(), find("Level").getComponent<Text>());
    // loadingPanel and warningDailyReward hold a node rather than a component, so they are
    // compared with the address of the GameObject.
    EXPECT_EQ(menu->loadingPanel.get(), &find("Loading"));
    EXPECT_EQ(menu->warningDailyReward.get(), &find("Badge"));
    // castlePanel is an explicit null in the text, which must load as an empty reference and not
    // fail the template.
    EXPECT_EQ(menu->castlePanel.get(), nullptr);
    EXPECT_TRUE(find("Fade").getComponent<EventPopupDone>());
    auto* levels = find("Levels").getComponent<LevelPanel>();
    EXPECT_EQ(levels->inputField.get(), find("Levels/Input").getComponent<InputField>());
    EXPECT_EQ(levels->btnSelectLevel.get(), find("Levels/Go").getComponent<Button>());
    auto* settings = find("Setting").getComponent<SettingPanel>();
    // anim names the very node that holds the SettingPanel, so the path has to resolve to a
    // neighbouring component on the same object.
    EXPECT_EQ(settings->anim.get(), find("Setting").getComponent<Animator>());
    EXPECT_EQ(settings->txtVersion.get(), find("Setting/Version").getComponent<Text>());
    EXPECT_EQ(settings->gSoundOn.get(), &find("Setting/On"));
    EXPECT_EQ(settings->gSoundOff.get(), &find("Setting/Off"));
}

TEST_F(MenuReaders, AReferenceToTheWrongKindOfNodeIsRefused) {
    std::string error;
    // Plain exists but has no components, so the path itself is good and the failure comes from
    // the Text that txtCurLevel needs. The whole template is refused instead of loading with an
    // empty field.
    const std::string text = R"({"name": "Menu", "components": [{"type": "MenuController", "txtCurLevel": "Plain"}],
        "children": [{"name": "Plain"}]})";
    EXPECT_FALSE(load(text, error));
    EXPECT_NE(error.find("has no Text"), std::string::npos) << error;
}

// One node may play several parts: Shop/Tile is tile, icon, border, name and buy button at once.
// btnBuyNow, btnClaim and btnBuy point at nodes without a Button, and the template still loads, so
// these fields don't demand that component. References also run in circles, as Menu names Shop and
// Shop names Menu.
constexpr const char* kPanels = R"({"name": "Canvas", "children": [
    {"name": "Menu", "components": [{"type": "MenuController", "_dailyGiftPanel": "Gift", "shopManager": "Shop",
       "achievementPanel": "Goals", "castlePanel": "Castle"}]},
    {"name": "Castle", "components": [{"type": "CastlePanel", "prices": [100, 200], "castle": ["Castle/BG/P0", "Castle/BG/P1"],
       "BG": "Castle/BG", "sk": "Castle/Hammer", "displayImg": "Castle/BG/P1", "AnimPanel": "Castle/Draw",
       "priceText": "Castle/Label", "btnBuy": "Castle/Label"}],
     "children": [{"name": "BG", "children": [{"name": "P0", "components": [{"type": "Image"}]},
                                               {"name": "P1", "components": [{"type": "Image"}]}]},
                  {"name": "Hammer", "components": [{"type": "SkeletonGraphic"}]},
                  {"name": "Draw", "components": [{"type": "Animator"}]},
                  {"name": "Label", "components": [{"type": "Text"}]}]},
    {"name": "Gift", "components": [{"type": "DailyGiftPanel", "btnClaim": "Gift/Day", "_allRewardItems": ["Gift/Day"]}],
     "children": [{"name": "Day", "components": [{"type": "Image"},
        {"type": "RewardItem", "_dailyGift": "Gift", "dayIndex": 4, "sprSelected": "sprites/sel", "sprHasClaim": "sprites/has",
         "sprDisable": null, "imgPreview": "Gift/Day", "gTick": "Gift/Day"}]}]},
    {"name": "Goals", "components": [{"type": "Animator"}, {"type": "AchievmentPanel", "sc": "Goals/List"}],
     "children": [{"name": "List", "components": [{"type": "ScrollRect"}]},
                  {"name": "Row", "components": [{"type": "Text"}, {"type": "Image"},
        {"type": "BouderAchievment", "index": 3, "nameQuestText": "Goals/Row", "fillImg": "Goals/Row", "lockClaim": "Goals/List"}]}]},
    {"name": "Shop", "components": [{"type": "SkinShopManager", "menuController": "Menu", "saPlayer": "Castle/Hammer",
       "skinShopItem": ["Shop/Tile"], "btnBuyNow": "Shop/Tile", "txtPrice": "Castle/Label",
       "spriteHero": [{"info": {"avatar": ["sprites/locked", "sprites/owned"]}}]}],
     "children": [{"name": "Tile", "components": [{"type": "Image"}, {"type": "Text"},
        {"type": "SkinShopItem", "shopManager": "Shop", "index": 2, "icon": "Shop/Tile", "bouder": "Shop/Tile", "nameText": "Shop/Tile",
         "lockObj": "Shop"}]}]}]})";

// Covers the field kinds that kMenu lacks: lists of numbers, lists of paths, integers, sprites and
// nested records.
TEST_F(MenuReaders, ThePanelsPointAtTheirCopiesAndTheirSprites) {
    std::string error;
    auto t = loadWithSprites(kPanels, error);
    ASSERT_TRUE(t) << error;
    GameObject& copy = instantiate(*t->root);
    auto find = [&](const char* path) -> GameObject& {
        Transform* tr = copy.transform().find(path);
        EXPECT_TRUE(tr) << path;
        return tr->gameObject();
    };
    auto* menu = find("Menu").getComponent<MenuController>();
    auto* castle = find("Castle").getComponent<CastlePanel>();
    auto* gift = find("Gift").getComponent<DailyGiftPanel>();
    auto* goals = find("Goals").getComponent<AchievmentPanel>();
    auto* shop = find("Shop").getComponent<SkinShopManager>();
    // A missing component stops the test here, since the checks below dereference all five
    // pointers.
    ASSERT_TRUE(menu && castle && gift && goals && shop);
    EXPECT_EQ(menu->castlePanel.get(), castle);
    EXPECT_EQ(menu->_dailyGiftPanel.get(), gift);
    EXPECT_EQ(menu->achievementPanel.get(), goals);
    EXPECT_EQ(menu->shopManager.get(), shop);

    EXPECT_EQ(castle->prices, (std::vector<int>{100, 200}));
    ASSERT_EQ(castle->castle.size(), 2u);
    // Index 1 must be P1, the second path in the list, so the order of the text is kept.
    EXPECT_EQ(castle->castle[1].get(), find("Castle/BG/P1").getComponent<Image>());
    EXPECT_EQ(castle->BG.get(), &find("Castle/BG"));
    EXPECT_EQ(castle->sk.get(), find("Castle/Hammer").getComponent<SkeletonGraphic>());
    EXPECT_EQ(castle->AnimPanel.get(), find("Castle/Draw").getComponent<Animator>());
    EXPECT_EQ(castle->priceText.get(), find("Castle/Label").getComponent<Text>());

    auto* day = find("Gift/Day").getComponent<RewardItem>();
    ASSERT_TRUE(day);
    ASSERT_EQ(gift->_allRewardItems.size(), 1u);
    // The panel and its day refer to each other: the list leads to the RewardItem, and the item
    // points back at the panel.
    EXPECT_EQ(gift->_allRewardItems[0].get(), day);
    EXPECT_EQ(day->_dailyGift.get(), gift);
    EXPECT_EQ(day->dayIndex, 4);
    // The map holds the very sprites that the resolver returned, so this compares instances.
    // sprDisable is null in the text and stays empty.
    EXPECT_EQ(day->sprSelected, sprites["sprites/sel"]);
    EXPECT_EQ(day->sprHasClaim, sprites["sprites/has"]);
    EXPECT_EQ(day->sprDisable, nullptr);

    EXPECT_EQ(goals->sc.get(), find("Goals/List").getComponent<ScrollRect>());
    auto* row = find("Goals/Row").getComponent<BouderAchievment>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->index, 3);
    // nameQuestText and fillImg share the path Goals/Row; the type of the field decides which
    // component of that node is taken, here the Image.
    EXPECT_EQ(row->fillImg.get(), find("Goals/Row").getComponent<Image>());
    EXPECT_EQ(row->lockClaim.get(), &find("Goals/List"));

    ASSERT_EQ(shop->spriteHero.size(), 1u);
    // Order matters in avatar: the locked picture comes first and the owned one second, at index
    // 1.
    EXPECT_EQ(shop->spriteHero[0].info.avatar,
              (std::vector<std::shared_ptr<Sprite>>{sprites["sprites/locked"], sprites["sprites/owned"]}));
    EXPECT_EQ(shop->menuController.get(), menu);
    auto* tile = find("Shop/Tile").getComponent<SkinShopItem>();
    ASSERT_EQ(shop->skinShopItem.size(), 1u);
    EXPECT_EQ(shop->skinShopItem[0].get(), tile);
    EXPECT_EQ(tile->shopManager.get(), shop);
    EXPECT_EQ(tile->index, 2);
    // lockObj names the tile's own parent, so a reference may point up the tree as well as down.
    EXPECT_EQ(tile->lockObj.get(), &find("Shop"));
}

// Pairs a components list with a piece of the message it must produce. The first three cases fail
// on the JSON's shape: a string among numbers, a single path in place of a list, a string in place
// of the avatar list. The last is well shaped, but the resolver refuses an address outside
// sprites/ and its text must reach error.
TEST_F(MenuReaders, WrongShapedPanelFieldsAreRefusedByName) {
    struct Case {
        const char* components;
        const char* error;
    } cases[] = {
        {R"([{"type": "CastlePanel", "prices": [100, "two"]}])", "prices holds an element that is not a whole number"},
        {R"([{"type": "CastlePanel", "castle": "BG"}])", "castle is not a list of node paths"},
        {R"([{"type": "SkinShopManager", "spriteHero": [{"info": {"avatar": "x"}}]}])", "avatar is not a list"},
        {R"([{"type": "RewardItem", "sprSelected": "textures/x"}])", "no asset textures/x"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The case is wrapped into a template of one node, P. No node BG exists in it, yet the
        // second case must complain about the missing list, so the shape error is the one
        // reported.
        EXPECT_FALSE(loadWithSprites(std::string(R"({"name": "P", "components": )") + c.components + "}", error))
            << c.components;
        // A substring is enough, which leaves the decoder free to put more context around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
} // namespace zq::minigame
