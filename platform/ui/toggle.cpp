/*
 * Keeps an on/off state, alone or in a group where switching one member on switches the others
 * off. setIsOn() joins the group, changes the toggle's own state, then informs the group and
 * finally the listeners.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace zq {

void ToggleGroup::Register(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::Unregister(Toggle& t) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r.get() == &t || !r; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t != &on && t->isOn()) t->turnOffForGroup();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

void Toggle::setIsOn(bool on, bool sendCallback) {
    if (ToggleGroup* g = group.get()) {
        g->Register(*this);
        // Refused without a callback; turnOffForGroup() bypasses this check.
        if (!on && isOn_ && !g->allowSwitchOff) return;
    }
    if (on == isOn_) return;
    // Set before the group is told, so listeners of the toggles going off already see this one on.
    isOn_ = on;
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this);
    if (sendCallback) onValueChanged.Invoke(on);
}

void Toggle::turnOffForGroup() {
    isOn_ = false;
    onValueChanged.Invoke(false);
}

void Toggle::flip() {
    if (IsInteractable()) setIsOn(!isOn_);
}

void Toggle::remapReferences(const ObjectRemap& copies) {
    Selectable::remapReferences(copies);
    copies.apply(group);
}

} // namespace zq
