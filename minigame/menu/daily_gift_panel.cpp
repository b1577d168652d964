/*
 * Pays the gift of the current cycle day and keeps the button and tiles in step with it. OnClaim
 * checks Claimable, marks the claim, pays through AddCoin or TakeSpecialGift, then saves and
 * refreshes. The cycle day and the taken flag live in Utils, not in the panel. Against its name,
 * cantakegiftdaily blocks a claim when true, and AddCoin sets it after paying.
 */
#include "minigame/menu/daily_gift_panel.h"

#include "minigame/menu/menu_controller.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/menu/reward_item.h"
#include "minigame/menu/skin_shop_item.h"
#include "minigame/menu/skin_shop_manager.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace zq::minigame {

namespace {

// The day-7 hero through the shop's tile, so that an open shop shows it at
// once; without the tile, in the save list alone.
void unlockSpecialHero() {
    constexpr std::size_t k = DailyGiftPanel::kSpecialHero;
    DataController* data = DataController::instance();
    // Entry 5 needs at least six elements in both the catalogue and the save list; this is checked
    // before the shop is tried.
    if (!data || !data->heroData || data->heroData->infos.size() <= k || data->savehero.size() <= k) {
        EngineLog::instance().warning("daily gift: the hero catalogue has no entry 5, no hero given");
        return;
    }
    if (MenuController* menu = MenuController::Instance())
        if (SkinShopManager* shop = menu->shopManager.get())
            if (shop->skinShopItem.size() > k)
                if (SkinShopItem* tile = shop->skinShopItem[k].get()) {
                    tile->Unlock();
                    return;
                }
    data->savehero[k].unlock = true;
}

} // namespace

void DailyGiftPanel::remapReferences(const ObjectRemap& copies) {
    copies.apply(btnClaim);
    for (auto& b : gAllGift) copies.apply(b);
    for (auto& t : _allRewardItems) copies.apply(t);
    copies.apply(anim);
    copies.apply(coinText);
}

void DailyGiftPanel::showCoins() {
    if (Text* t = coinText.get()) t->text = std::to_string(Utils::currentCoin);
}

bool DailyGiftPanel::Claimable() const {
    if (Utils::IsClaimReward() || Utils::cantakegiftdaily) return false;
    // A tile must carry the current day, so a cycle day that matches no tile offers nothing even
    // when today is unclaimed.
    return std::any_of(_allRewardItems.begin(), _allRewardItems.end(),
                       [](const Ref<RewardItem>& t) { return t && t->dayIndex == Utils::curDailyGift; });
}

void DailyGiftPanel::onEnable() {
    if (Animator* a = anim.get()) a->Play("PopupAnim");
    showCoins();
    if (!Claimable()) show(btnClaim, false);
}

void DailyGiftPanel::DisplayAgain() {
    for (auto& t : _allRewardItems)
        if (RewardItem* tile = t.get()) tile->DisplayAgain();
    // Runs after the tiles have refreshed, so none of them can leave the button visible when
    // nothing is claimable.
    if (!Claimable()) show(btnClaim, false);
}

void DailyGiftPanel::AddCoin(int _coinAdd) {
    Utils::currentCoin += _coinAdd;
    // The coins are added on each call, but the day advances only once until the flag is cleared.
    if (!Utils::cantakegiftdaily) {
        ++Utils::curDailyGift;
        Utils::cantakegiftdaily = true;
    }
    showCoins();
}

void DailyGiftPanel::OnClaim() {
    if (!Claimable()) return;
    // Copied first because paying advances curDailyGift. On day 3 the claim pays 3000 coins and
    // the cycle moves to 4, while the log below still names day 3.
    _dayIndex = Utils::curDailyGift;
    Utils::HasClaimReward();
    EngineLog::instance().info("day index:" + std::to_string(_dayIndex));
    if (_dayIndex >= 1 && _dayIndex < kSpecialDay) AddCoin(1000 * _dayIndex);
    else if (_dayIndex == kSpecialDay) TakeSpecialGift();
    EngineLog::instance().info("pinpull: claim day " + std::to_string(_dayIndex) + ", coins " +
                               std::to_string(Utils::currentCoin));
    Utils::SaveDailyGift();
    DisplayAgain();
}

void DailyGiftPanel::TakeSpecialGift() {
    // Moving the cycle from 7 to 8 makes this condition false, so a repeated call does not advance
    // it again.
    if (!Utils::cantakegiftdaily && Utils::curDailyGift == kSpecialDay) {
        Utils::HasClaimReward();
        Utils::curDailyGift = kSpecialDay + 1;
        EngineLog::instance().info("take hero");
    }
    unlockSpecialHero();
    Utils::SaveDailyGift();
    DisplayAgain();
}

// The closing clip's last event hides the panel (EventPopupDone).
void DailyGiftPanel::OnClosePanel() {
    if (Animator* a = anim.get()) a->Play("PopUpAnimClose");
    // Saves before the menu looks at the daily gift again.
    Utils::SaveDailyGift();
    if (MenuController* menu = MenuController::Instance()) menu->CheckShowDailyGift();
}

bool DailyGiftPanel::onMessage(std::string_view method) {
    return runNamed(*this, method,
                    {{"OnClaim", &DailyGiftPanel::OnClaim},
                     {"OnClosePanel", &DailyGiftPanel::OnClosePanel},
                     {"OnShowPanel", &DailyGiftPanel::OnShowPanel},
                     {"TakeSpecialGift", &DailyGiftPanel::TakeSpecialGift}});
}

} // namespace zq::minigame
