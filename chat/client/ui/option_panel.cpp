/*
 * Sets the label size of up to four buttons once, by the user's language, and ties each button's
 * click to one of two handlers the owner assigns.
 */
#include "chat/client/ui/option_panel.h"

#include "chat/client/data/setting_info.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rich_text.h"

namespace zq::parlo {

void OptionPanel::awake() {
    auto user = SettingInfo::GetUserInfo();
    // No user yet counts as 22.
    const float fontSize = user && user->language == Language::ZH_CN ? 32.0f : 22.0f;
    Ref<OptionPanel> self(this);
    for (const char* path : {"BgDown/Translate", "BgUp/Translate", "BgDown/Copy", "BgUp/Copy"}) {
        Transform* t = transform().find(path);
        if (!t) continue;
        if (auto* label = t->gameObject().getComponentInChildren<Text>(true)) label->fontSize = fontSize;
        const bool translate = std::string_view(path).ends_with("Translate");
        EventTriggerListener::GetListener(t->gameObject())
            .onPointClickWithoutParams.add(Delegate<void()>::from([self, translate] {
                OptionPanel* p = self.get();
                if (!p) return;
                // Read at the click, not at awake, so a handler may be assigned or replaced later;
                // an unset one makes the tap do nothing.
                auto& handle = translate ? p->translateHandle : p->CopyHandle;
                if (handle) handle();
            }));
    }
}

} // namespace zq::parlo
