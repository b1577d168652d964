/*
 * Picks a gift tile's picture and tick from its day and the shared claim state. It runs on every
 * enable, and some cases also update the owning panel.
 */
#include "minigame/menu/reward_item.h"

#include "minigame/menu/daily_gift_panel.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/object_remap.h"
#include "platform/ui/image.h"

namespace zq::minigame {

void RewardItem::remapReferences(const ObjectRemap& copies) {
    copies.apply(_dailyGift);
    copies.apply(gTick);
    copies.apply(imgPreview);
}

void RewardItem::DisplayAgain() {
    const int d = dayIndex;
    const int c = Utils::curDailyGift;
    DailyGiftPanel* panel = _dailyGift.get();
    auto picture = [this](const std::shared_ptr<Sprite>& s) {
        if (Image* img = imgPreview.get()) img->sprite = s;
    };
    // The order of tests matters, as yesterday's tile also meets the later d < c test. With
    // current day 3 and nothing claimed, day 3 is selected, day 2 ticked and day 4 disabled.
    if (d == c && !Utils::cantakegiftdaily && !Utils::IsClaimReward()) {
        picture(sprSelected);
        if (panel) panel->_dayIndex = d;
        show(gTick, false);
    } else if (d == c && Utils::cantakegiftdaily) {
        // Only the claim button is hidden here; picture and tick stay as they were.
        if (panel) show(panel->btnClaim, false);
    } else if (d == c - 1 && !Utils::cantakegiftdaily && Utils::IsClaimReward()) {
        if (panel) show(panel->btnClaim, false);
        picture(sprHasClaim);
    } else if (d < c) {
        picture(sprHasClaim);
        show(gTick, true);
    } else {
        picture(sprDisable);
        show(gTick, false);
    }
    EngineLog::instance().info("dis play again");
}

} // namespace zq::minigame
