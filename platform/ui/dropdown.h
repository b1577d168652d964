#pragma once
#include "platform/engine/object_remap.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

#include <string>
#include <vector>

namespace zq {

// A choice among texts. A click opens its list (isExpanded); choosing an
// option (Select(i), or a click on the list's row i in the scripts' tests)
// closes it and sends onValueChanged when the value changed.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    const char* typeName() const override { return "Dropdown"; }
    UIEvent<int> onValueChanged;
    std::vector<std::string> options;
    // The list's rectangle (its rows are copies of the one holding itemText);
    // captionText shows the chosen option.
    Ref<RectTransform> listTemplate;
    Ref<Text> captionText, itemText;
    void remapReferences(const ObjectRemap& copies) override;
    // Shows the chosen option in captionText.
    void RefreshShownValue();

    int value() const { return value_; }
    void setValue(int v, bool sendCallback = true);
    bool isExpanded() const { return expanded_; }
    void Show() { expanded_ = IsInteractable(); }
    void Hide() { expanded_ = false; }
    void Choose(int index);

    void OnPointerClick(PointerEventData&) override { expanded_ ? Hide() : Show(); }
    void OnSubmit(BaseEventData&) override { Show(); }
    void OnCancel(BaseEventData&) override { Hide(); }

private:
    int value_ = 0;
    bool expanded_ = false;
};

} // namespace zq
