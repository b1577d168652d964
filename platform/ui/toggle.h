#pragma once
#include "platform/engine/object_remap.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <vector>

namespace zq {

class Toggle;

// At most one of its toggles is on (none only when allowSwitchOff).
class ToggleGroup : public Component {
public:
    const char* typeName() const override { return "ToggleGroup"; }
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& t);
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    bool AnyTogglesOn() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

// An on/off control; a click flips it, sending onValueChanged with the new state.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    const char* typeName() const override { return "Toggle"; }
    UIEvent<bool> onValueChanged;
    Ref<ToggleGroup> group;
    void remapReferences(const ObjectRemap& copies) override;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on, bool sendCallback = true);
    void OnPointerClick(PointerEventData&) override { flip(); }
    void OnSubmit(BaseEventData&) override { flip(); }

private:
    friend class ToggleGroup;
    void flip();
    // Turned off by its group when another one comes on, whatever allowSwitchOff says.
    void turnOffForGroup();
    bool isOn_ = false;
};

} // namespace zq
