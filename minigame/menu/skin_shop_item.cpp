/*
 * Shows one skin in the shop and handles its selection and unlocking. The index ties the tile to
 * its catalogue entry, its pictures in the shop manager and its saved record, and each use checks
 * it against that list's size. A click passes the choice to the manager, which the tiles share.
 */
#include "minigame/menu/skin_shop_item.h"

#include "minigame/menu/panel_objects.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/hero_data.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zq::minigame {

void SkinShopItem::remapReferences(const ObjectRemap& copies) {
    copies.apply(shopManager);
    copies.apply(icon);
    copies.apply(bouder);
    copies.apply(nameText);
    copies.apply(lockObj);
}

// Picture 0 is the locked look and 1 the owned one. A missing picture leaves the icon unchanged; a
// negative number becomes a huge unsigned value and fails the same size test.
void SkinShopItem::showAvatar(int picture) {
    Image* img = icon.get();
    SkinShopManager* shop = shopManager.get();
    if (!img || !shop || index < 0 || static_cast<std::size_t>(index) >= shop->spriteHero.size()) return;
    const auto& avatar = shop->spriteHero[static_cast<std::size_t>(index)].info.avatar;
    if (static_cast<std::size_t>(picture) < avatar.size()) img->sprite = avatar[static_cast<std::size_t>(picture)];
}

void SkinShopItem::DisplayBegin() {
    const bool owned = SkinShopManager::Owned(index);
    showAvatar(owned ? 1 : 0);
    const HeroData* heroes = SkinShopManager::Catalogue();
    // An index outside the catalogue keeps the label's present text.
    if (Text* t = nameText.get())
        if (heroes && index >= 0 && static_cast<std::size_t>(index) < heroes->infos.size())
            t->text = heroes->infos[static_cast<std::size_t>(index)].itemName;
    show(lockObj, !owned);
}

void SkinShopItem::Click() {
    SkinShopManager* shop = shopManager.get();
    const HeroData* heroes = SkinShopManager::Catalogue();
    if (!shop || !heroes || index < 0 || static_cast<std::size_t>(index) >= heroes->infos.size()) return;
    const HeroData::Info& entry = heroes->infos[static_cast<std::size_t>(index)];
    if (SkinShopManager::Owned(index)) {
        // Clicking an owned skin equips it at once, so neither way of obtaining it is offered.
        DataParam::currentHero = index;
        show(shop->btnBuyNow, false);
        show(shop->btnDailyReward, false);
    } else {
        // Exactly one button is offered for a locked skin: buying for the COIN type, the daily
        // reward for any other.
        const bool coin = entry.typeUnlock == HeroData::TypeUnlock::COIN;
        show(shop->btnBuyNow, coin);
        show(shop->btnDailyReward, !coin);
    }
    // Set before the manager's calls below, so they run with this tile as the current choice. The
    // skin changes for locked tiles too, as a preview.
    shop->currentClickHero = index;
    shop->DisplaySelect();
    shop->ChangeSkin(entry.nameSkin);
}

// Updates the tile and marks the loaded save record as unlocked; it does not equip the skin, which
// takes a click.
void SkinShopItem::Unlock() {
    showAvatar(1);
    if (SkinShopManager* shop = shopManager.get()) {
        show(shop->btnBuyNow, false);
        show(shop->btnDailyReward, false);
    }
    if (DataController* data = DataController::instance())
        if (index >= 0 && static_cast<std::size_t>(index) < data->savehero.size())
            data->savehero[static_cast<std::size_t>(index)].unlock = true;
    show(lockObj, false);
}

bool SkinShopItem::onMessage(std::string_view method) {
    return runNamed(*this, method, {{"Click", &SkinShopItem::Click}});
}

} // namespace zq::minigame
