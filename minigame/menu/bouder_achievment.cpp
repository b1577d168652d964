/*
 * Joins a saved progress record with the catalogue entry at the same index and writes the result
 * into the row's texts, bar and lock. A claim pays the shown tier, moves the record to the next
 * one and redraws the row. The tier last displayed is kept in currentLevel, and the claim pays by
 * that value, so the row has to be displayed before it is claimed.
 */
#include "minigame/menu/bouder_achievment.h"

#include "minigame/menu/achievment_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/panel_objects.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/utils.h"
#include "platform/base/log.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_remap.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <string>

namespace zq::minigame {

namespace {

// Both pointers are set or both are null, so callers test record alone. They point into the
// DataController's lists and are fetched anew for each operation rather than kept.
struct Row {
    SaveDataAchievement* record = nullptr;
    const DataAchievement::Info* entry = nullptr;
};

Row lookUp(int index) {
    DataController* data = DataController::instance();
    if (!data || !data->dataAchievement || index < 0) return {};
    const auto i = static_cast<std::size_t>(index);
    if (i >= data->saveDataAchievement.size() || i >= data->dataAchievement->infos.size()) return {};
    const auto& entry = data->dataAchievement->infos[i];
    // An entry without tiers counts as no row, which keeps the clamps to size minus one in the
    // callers from getting an upper bound of -1.
    if (entry.contents.empty()) return {};
    return {&data->saveDataAchievement[i], &entry};
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, since it would match at each position and
    // the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

void BouderAchievment::remapReferences(const ObjectRemap& copies) {
    copies.apply(nameQuestText);
    copies.apply(desQuestText);
    copies.apply(rewardText);
    copies.apply(processText);
    copies.apply(fillImg);
    copies.apply(lockClaim);
}

void BouderAchievment::DisplayContent() {
    Row row = lookUp(index);
    if (!row.record) {
        EngineLog::instance().warning("achievement row " + std::to_string(index) +
                                      ": no saved record or no tiers in the catalogue");
        return;
    }
    const SaveDataAchievement& r = *row.record;
    // The saved level may run past the last tier: with 3 tiers and a saved level of 3, this gives
    // 2 and the title ends in "3".
    currentLevel = std::clamp(r.currentLevel, 0, static_cast<int>(row.entry->contents.size()) - 1);
    const DataAchievement::Content& tier = row.entry->contents[static_cast<std::size_t>(currentLevel)];
    if (Text* t = nameQuestText.get()) t->text = row.entry->name + " " + std::to_string(currentLevel + 1);
    if (Text* t = desQuestText.get()) t->text = replaceAll(row.entry->des, "xx", std::to_string(tier.numberRequire));
    if (Text* t = rewardText.get()) t->text = std::to_string(tier.numberReward);
    if (Text* t = processText.get())
        t->text = std::to_string(r.currentNumber) + "/" + std::to_string(tier.numberRequire);
    if (Image* fill = fillImg.get()) fill->fillAmount = DataController::instance()->AchievementBar(index);
    show(lockClaim, !r.pass);
}

void BouderAchievment::BtnClaim() {
    Row row = lookUp(index);
    if (!row.record || !row.record->pass) return;
    const int t = std::clamp(currentLevel, 0, static_cast<int>(row.entry->contents.size()) - 1);
    Utils::currentCoin += row.entry->contents[static_cast<std::size_t>(t)].numberReward;
    row.record->currentLevel += 1;
    // Progress restarts at zero for the next tier, with no surplus carried over; clearing pass
    // makes a second press do nothing until it is set again.
    row.record->currentNumber = 0;
    row.record->pass = false;
    EngineLog::instance().info("pinpull: achievement " + std::to_string(index) + " tier " + std::to_string(t + 1) +
                               " claimed, coins " + std::to_string(Utils::currentCoin));
    if (MenuController* menu = MenuController::Instance())
        if (AchievmentPanel* panel = menu->achievementPanel.get())
            if (Text* coins = panel->coinText.get()) coins->text = std::to_string(Utils::currentCoin);
    DisplayContent();
}

bool BouderAchievment::onMessage(std::string_view method) {
    return runNamed(*this, method, {{"BtnClaim", &BouderAchievment::BtnClaim}});
}

} // namespace zq::minigame
