/*
 * Fills the menu's components from JSON template entries. registerMinigameMenuContent adds one
 * reader per component name; each obtains its component on the given object and reads the entry's
 * keys into the fields. References go through the shared TemplateLinks together with the kind of
 * target they name, while numbers and flags are read straight from the entry. The local helpers
 * cover repeated keys and the list shapes that need their own checks.
 */
#include "minigame/menu/menu_content_readers.h"

#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/bouder_achievment.h"
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/reward_item.h"
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/skin_shop_item.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/play/asset_fields.h"
#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <vector>
#include <utility>

namespace zq::minigame {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;
using fields::readRefList;
using fields::readSprite;

namespace {

// Reads several object references in one call. Each pair joins a JSON key to the address of the
// field it fills, so the fields must outlive the call; the kind "node" asks for the object itself
// rather than a component on it.
void readNodes(const json& e, TemplateLinks& l, std::initializer_list<std::pair<const char*, Ref<GameObject>*>> refs) {
    for (auto [key, ref] : refs) readRef(e, key, *ref, l, "node");
}

// Does the same as readNodes for label fields, with "Text" as the kind of component each reference
// names.
void readTexts(const json& e, TemplateLinks& l, std::initializer_list<std::pair<const char*, Ref<Text>*>> refs) {
    for (auto [key, ref] : refs) readRef(e, key, *ref, l, "Text");
}

// Replaces a list of whole numbers if the key is present. A missing key keeps the current list, an
// empty array clears it, and a value of another type throws Bad.
void readInts(const json& e, const char* key, std::vector<int>& out) {
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of numbers");
    // Elements are gathered in a local list, so a bad one throws before the caller's list is
    // touched: [10, 2.5] leaves it as it was.
    std::vector<int> read;
    for (const json& n : *v) {
        // A number written with a fraction is refused rather than cut to an int.
        if (!n.is_number_integer()) throw Bad(std::string(key) + " holds an element that is not a whole number");
        read.push_back(n.get<int>());
    }
    out = std::move(read);
}

// [{"info": {"avatar": [locked, owned]}}, ...], sprites by content address.
void readSpriteHeroes(const json& e, const char* key, std::vector<SpriteHero>& out, TemplateLinks& l) {
    // Without the key the existing list stays; with it, the whole list is replaced.
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list");
    // One default entry is made for each array element, before any is read. An element skipped
    // below therefore still holds its place, and later heroes keep the positions by which shop
    // items find them.
    out.assign(v->size(), SpriteHero{});
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& hero = (*v)[i];
        // A hero that is not an object, or has no info, is left with its default entry instead of
        // stopping the load. The same leniency applies to a missing avatar, but an avatar of the
        // wrong type throws.
        const json* info = hero.is_object() ? field(hero, "info") : nullptr;
        if (!info) continue;
        const json* avatar = info->is_object() ? field(*info, "avatar") : nullptr;
        if (!avatar) continue;
        if (!avatar->is_array()) throw Bad(std::string(key) + ": avatar is not a list of sprite addresses");
        auto& pictures = out[i].info.avatar;
        // Slots start null and match the JSON positions, which matter: shop items take picture 0
        // for a locked skin and 1 for an owned one.
        pictures.assign(avatar->size(), nullptr);
        for (std::size_t k = 0; k < avatar->size(); ++k) {
            // readSprite looks its value up by key in an object, so each bare array element is
            // wrapped in a small object under "avatar" first.
            json one = {{"avatar", (*avatar)[k]}};
            readSprite(one, "avatar", pictures[k], l);
        }
    }
}

} // namespace

// Adds the eleven menu readers to the table. The names given here are the ones content entries
// must use, odd spellings included, and they match the kinds named by references between these
// components.
void registerMinigameMenuContent(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    // Linking names the reader form that also receives TemplateLinks, which an entry with
    // references needs.
    readers.add("MenuController", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& m = ensure<MenuController>(go);
        readRef(e, "_settingPanel", m._settingPanel, l, "SettingPanel");
        readRef(e, "levelPanel", m.levelPanel, l, "LevelPanel");
        readRef(e, "playAnimLoading", m.playAnimLoading, l, "Animator");
        readRef(e, "txtCurLevel", m.txtCurLevel, l, "Text");
            readRef(e, "_dailyGiftPanel", m._dailyGiftPanel, l, "DailyGiftPanel");
        readRef(e, "shopManager", m.shopManager, l, "SkinShopManager");
        readRef(e, "achievementPanel", m.achievementPanel, l, "AchievmentPanel");
        readRef(e, "castlePanel", m.castlePanel, l, "CastlePanel");
        readNodes(e, l,
                  {{"loadingPanel", &m.loadingPanel}, {"warningAchievement", &m.warningAchievement},
                   {"warningDailyReward", &m.warningDailyReward}});
    }));
    readers.add("LevelPanel", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& p = ensure<LevelPanel>(go);
        readRef(e, "btnSelectLevel", p.btnSelectLevel, l, "Button");
        readRef(e, "inputField", p.inputField, l, "InputField");
    }));
    readers.add("SettingPanel", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& p = ensure<SettingPanel>(go);
        readRef(e, "txtVersion", p.txtVersion, l, "Text");
        readRef(e, "anim", p.anim, l, "Animator");
        readNodes(e, l,
                  {{"gQualityOn", &p.gQualityOn}, {"gQualityOff", &p.gQualityOff}, {"gSoundOn", &p.gSoundOn},
                   {"gSoundOff", &p.gSoundOff}, {"gMusicOn", &p.gMusicOn}, {"gMusicOff", &p.gMusicOff},
                   {"gVibrateOn", &p.gVibrateOn}, {"gVibrateOff", &p.gVibrateOff}});
    }));
    // Mixes plain values with references: prices is checked as a list of whole numbers, while
    // castle is a list of Image references.
    readers.add("CastlePanel", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& p = ensure<CastlePanel>(go);
        readInts(e, "prices", p.prices);
        readRefList(e, "castle", p.castle, l, "Image");
        readNodes(e, l,
                  {{"BG", &p.BG}, {"btnCloseAnimPanel", &p.btnCloseAnimPanel}, {"effectTake", &p.effectTake},
                   {"btnBuy", &p.btnBuy}, {"btnClose", &p.btnClose}, {"effectsmokehouse", &p.effectsmokehouse},
                   {"effectsmokebua", &p.effectsmokebua}});
        readRef(e, "sk", p.sk, l, "SkeletonGraphic");
        readBool(e, "load", p.load);
        readTexts(e, l, {{"priceText", &p.priceText}, {"coinText", &p.coinText}, {"coinallText", &p.coinallText}});
        readRef(e, "displayImg", p.displayImg, l, "Image");
        readRef(e, "AnimPanel", p.AnimPanel, l, "Animator");
    }));
    readers.add("DailyGiftPanel", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& p = ensure<DailyGiftPanel>(go);
        // Read as a node because the claim button is only shown and hidden as an object, whereas
        // the gifts below are read as Button components.
        readRef(e, "btnClaim", p.btnClaim, l, "node");
        readRefList(e, "gAllGift", p.gAllGift, l, "Button");
        // The panel lists its tiles here and each tile names its panel through _dailyGift, so the
        // references run both ways.
        readRefList(e, "_allRewardItems", p._allRewardItems, l, "RewardItem");
        readRef(e, "anim", p.anim, l, "Animator");
        readRef(e, "coinText", p.coinText, l, "Text");
    }));
    readers.add("RewardItem", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& r = ensure<RewardItem>(go);
        readRef(e, "_dailyGift", r._dailyGift, l, "DailyGiftPanel");
        readSprite(e, "sprSelected", r.sprSelected, l);
        readSprite(e, "sprHasClaim", r.sprHasClaim, l);
        readSprite(e, "sprDisable", r.sprDisable, l);
        readRef(e, "gTick", r.gTick, l, "node");
        readRef(e, "imgPreview", r.imgPreview, l, "Image");
        // The day is compared with the save's current gift day in RewardItem::DisplayAgain, so
        // each tile needs its own number.
        readInt(e, "dayIndex", r.dayIndex);
    }));
    readers.add("AchievmentPanel", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& p = ensure<AchievmentPanel>(go);
        readRef(e, "sc", p.sc, l, "ScrollRect");
        readRef(e, "anim", p.anim, l, "Animator");
        readRef(e, "coinText", p.coinText, l, "Text");
    }));
    readers.add("BouderAchievment", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& b = ensure<BouderAchievment>(go);
        // The index is a plain number; the labels, fill image and claim lock are separate
        // references.
        readInt(e, "index", b.index);
        readTexts(e, l,
                  {{"nameQuestText", &b.nameQuestText}, {"desQuestText", &b.desQuestText},
                   {"rewardText", &b.rewardText}, {"processText", &b.processText}});
        readRef(e, "fillImg", b.fillImg, l, "Image");
        readRef(e, "lockClaim", b.lockClaim, l, "node");
    }));
    readers.add("SkinShopManager", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& s = ensure<SkinShopManager>(go);
        readRef(e, "anim", s.anim, l, "Animator");
        // The order of this list must follow the hero catalogue, since one item index selects from
        // both.
        readSpriteHeroes(e, "spriteHero", s.spriteHero, l);
        // The menu's own entry points back to this shop through shopManager, another pair of
        // mutual references.
        readRef(e, "menuController", s.menuController, l, "MenuController");
        readRef(e, "saPlayer", s.saPlayer, l, "SkeletonGraphic");
        readRefList(e, "skinShopItem", s.skinShopItem, l, "SkinShopItem");
        readTexts(e, l, {{"txtPrice", &s.txtPrice}, {"txtCurCoin", &s.txtCurCoin}});
        readNodes(e, l, {{"btnBuyNow", &s.btnBuyNow}, {"btnDailyReward", &s.btnDailyReward}});
    }));
    readers.add("SkinShopItem", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& t = ensure<SkinShopItem>(go);
        readRef(e, "shopManager", t.shopManager, l, "SkinShopManager");
        // This index selects the tile's hero, pictures and saved unlock record, so a wrong value
        // shows and unlocks another skin.
        readInt(e, "index", t.index);
        readRef(e, "icon", t.icon, l, "Image");
        readRef(e, "bouder", t.bouder, l, "Image");
        readRef(e, "nameText", t.nameText, l, "Text");
        readRef(e, "lockObj", t.lockObj, l, "node");
    }));
    // Nothing is read from the entry, so the reader without links is enough; it only makes sure
    // the component is there.
    readers.add("EventPopupDone", [](GameObject& go, const json&) { ensure<EventPopupDone>(go); });
}

} // namespace zq::minigame
