#include "minigame/menu/menu_content_readers.h"

#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/setting_panel.h"
#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/media/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

namespace zq::minigame {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

void readNodes(const json& e, TemplateLinks& l, std::initializer_list<std::pair<const char*, Ref<GameObject>*>> refs) {
    for (auto [key, ref] : refs) readRef(e, key, *ref, l, "node");
}

} // namespace

void registerMinigameMenuContent(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("MenuController", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& m = ensure<MenuController>(go);
        readRef(e, "_settingPanel", m._settingPanel, l, "SettingPanel");
        readRef(e, "levelPanel", m.levelPanel, l, "LevelPanel");
        readRef(e, "playAnimLoading", m.playAnimLoading, l, "Animator");
        readRef(e, "txtCurLevel", m.txtCurLevel, l, "Text");
        readNodes(e, l,
                  {{"_dailyGiftPanel", &m._dailyGiftPanel}, {"shopManager", &m.shopManager},
                   {"achievementPanel", &m.achievementPanel}, {"castlePanel", &m.castlePanel},
                   {"loadingPanel", &m.loadingPanel}, {"warningAchievement", &m.warningAchievement},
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
    readers.add("EventPopupDone", [](GameObject& go, const json&) { ensure<EventPopupDone>(go); });
}

} // namespace zq::minigame
