/*
 * Runs the hero shop popup. One index ties a tile, a catalogue entry and a save record together,
 * so all three lists must keep the same order. DisplayBegin fills the tiles and the selection
 * borders, and onMessage routes the popup's named events to the purchase and the closing clip. The
 * clicked hero (currentClickHero) drives the price and the purchase, while DataParam::currentHero
 * drives the border, so the two may differ.
 */
#include "minigame/menu/skin_shop_manager.h"

#include "minigame/menu/menu_controller.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/menu/skin_shop_item.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/hero_data.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

namespace zq::minigame {

const HeroData* SkinShopManager::Catalogue() {
    DataController* data = DataController::instance();
    return data ? data->heroData.get() : nullptr;
}

// Answers false instead of failing when no save controller is live, i is negative or the save list
// is shorter than the catalogue.
bool SkinShopManager::Owned(int i) {
    DataController* data = DataController::instance();
    return data && i >= 0 && static_cast<std::size_t>(i) < data->savehero.size() &&
           data->savehero[static_cast<std::size_t>(i)].unlock;
}

void SkinShopManager::awake() {
    if (!anim) anim = gameObject().getComponent<Animator>();
}

// Each Ref field of the class has its line here; a new one left out would not be remapped with the
// rest.
void SkinShopManager::remapReferences(const ObjectRemap& copies) {
    copies.apply(anim);
    copies.apply(menuController);
    copies.apply(saPlayer);
    for (auto& t : skinShopItem) copies.apply(t);
    copies.apply(txtPrice);
    copies.apply(txtCurCoin);
    copies.apply(btnBuyNow);
    copies.apply(btnDailyReward);
}

void SkinShopManager::onEnable() {
    if (Text* t = txtCurCoin.get()) t->text = std::to_string(Utils::currentCoin);
    if (Animator* a = anim.get()) a->Play("PopupAnim");
}

void SkinShopManager::DisplayBegin() {
    for (auto& t : skinShopItem)
        if (SkinShopItem* tile = t.get()) tile->DisplayBegin();
    DisplaySelect();
    show(btnBuyNow, false);
    show(btnDailyReward, false);
}

void SkinShopManager::Init() {
    if (SkeletonGraphic* preview = saPlayer.get()) preview->skeleton().SetToSetupPose();
}

// The border follows the hero in use, the price the hero last clicked. An index outside the
// catalogue leaves the old price text standing.
void SkinShopManager::DisplaySelect() {
    for (std::size_t i = 0; i < skinShopItem.size(); ++i)
        if (SkinShopItem* tile = skinShopItem[i].get())
            if (Image* border = tile->bouder.get())
                border->setEnabled(static_cast<int>(i) == DataParam::currentHero);
    const HeroData* heroes = Catalogue();
    if (Text* t = txtPrice.get())
        if (heroes && currentClickHero >= 0 && static_cast<std::size_t>(currentClickHero) < heroes->infos.size())
            t->text = std::to_string(heroes->infos[static_cast<std::size_t>(currentClickHero)].price);
}

void SkinShopManager::ChangeSkin(std::string_view skinName) {
    SkeletonGraphic* preview = saPlayer.get();
    if (!preview) return;
    Skeleton& skeleton = preview->skeleton();
    SkeletonSkin skin{"new-skin", {}};
    if (skeleton.data && skeleton.data->HasSkin(skinName)) skin.AddSkin(skinName);
    else EngineLog::instance().warning("skin shop: the preview has no skin " + std::string(skinName));
    // The order matters: resetting the slots after Apply would wipe the attachments that the
    // animation had just set.
    skeleton.SetSkin(std::move(skin));
    skeleton.SetSlotsToSetupPose();
    preview->AnimationState().Apply(skeleton);
}

void SkinShopManager::BtnUnlock() {
    const int k = currentClickHero;
    const HeroData* heroes = Catalogue();
    if (!heroes || k < 0 || static_cast<std::size_t>(k) >= heroes->infos.size() || Owned(k)) return;
    const HeroData::Info& entry = heroes->infos[static_cast<std::size_t>(k)];
    // An entry not sold for coins costs nothing here: the shop hides itself first, then the menu
    // opens the daily gift.
    if (entry.typeUnlock != HeroData::TypeUnlock::COIN) {
        gameObject().setActive(false);
        if (MenuController* menu = MenuController::Instance()) menu->ShowDailyReward();
        return;
    }
    // Exactly the price is enough: 500 coins for a price of 500 leave 0.
    if (Utils::currentCoin < entry.price) return;
    if (static_cast<std::size_t>(k) < skinShopItem.size())
        if (SkinShopItem* tile = skinShopItem[static_cast<std::size_t>(k)].get()) tile->Unlock();
    // This flag is what Owned reads, so a second press on the same hero returns at the guard above
    // and is not charged.
    if (DataController* data = DataController::instance())
        if (static_cast<std::size_t>(k) < data->savehero.size()) data->savehero[static_cast<std::size_t>(k)].unlock = true;
    Utils::currentCoin -= entry.price;
    if (Text* t = txtCurCoin.get()) t->text = std::to_string(Utils::currentCoin);
    EngineLog::instance().info("pinpull: hero " + std::to_string(k) + " bought, coins " +
                               std::to_string(Utils::currentCoin));
}

// The closing clip's last event hides the shop (EventPopupDone).
void SkinShopManager::OnHideShop() {
    if (Animator* a = anim.get()) a->Play("PopUpAnimClose");
}

bool SkinShopManager::onMessage(std::string_view method) {
    return runNamed(
        *this, method,
        {{"BtnUnlock", &SkinShopManager::BtnUnlock}, {"OnHideShop", &SkinShopManager::OnHideShop}});
}

} // namespace zq::minigame
