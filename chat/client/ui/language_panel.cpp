/*
 * Lets the user pick a toggle and hands its name to the owner. SetSelected stores the current name
 * first, Submit compares the chosen toggle with it, and a real change goes through setLanguage and
 * then ClosePanel, which tells the owner before the panel is destroyed.
 */
#include "chat/client/ui/language_panel.h"

#include "chat/client/ui/event_trigger_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/toggle.h"

namespace zq::parlo {

void LanguagePanel::SetSelected(const std::string& toggleName) {
    currentToggleName_ = toggleName;
    if (Transform* t = transform().find("Main/LangPanel/" + toggleName))
        if (auto* toggle = t->gameObject().getComponent<Toggle>()) toggle->setIsOn(true);
}

void LanguagePanel::start() {
    // The handlers test this reference on each tap, so one that outlives the panel does nothing.
    Ref<LanguagePanel> self(this);
    auto on = [&](const char* path, std::function<void(LanguagePanel&)> fn) {
        Transform* t = transform().find(path);
        if (!t) return;
        EventTriggerListener::GetListener(t->gameObject())
            .onPointClickWithoutParams.add(Delegate<void()>::from([self, fn] {
                if (LanguagePanel* p = self.get()) fn(*p);
            }));
    };
    on("Main/Submit", [](LanguagePanel& p) { p.Submit(); });
    on("Main/Title/Close", [](LanguagePanel& p) { p.ClosePanel(); });
    // The background takes the taps so that nothing below it gets them.
    on("Bg", [](LanguagePanel&) {});
}

void LanguagePanel::Submit() {
    Transform* list = transform().find("Main/LangPanel");
    if (!list) return;
    auto* group = list->gameObject().getComponent<ToggleGroup>();
    std::string chosen;
    // Stops at the first toggle that is on. With a group on the list, toggles outside it are
    // passed over; without one, any child toggle counts.
    for (std::size_t i = 0; i < list->childCount() && chosen.empty(); ++i) {
        GameObject& g = list->getChild(i).gameObject();
        auto* toggle = g.getComponent<Toggle>();
        if (toggle && toggle->isOn() && (!group || toggle->group.get() == group)) chosen = g.name();
    }
    if (chosen.empty() || chosen == currentToggleName_) return;
    SetLanguage(chosen);
    ClosePanel();
}

void LanguagePanel::SetLanguage(const std::string& toggleName) {
    if (setLanguage) setLanguage(toggleName);
}

void LanguagePanel::ClosePanel() {
    if (closeHook) closeHook();
    destroy(gameObject());
}

} // namespace zq::parlo
