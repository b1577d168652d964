/*
 * Updates the chosen index, then the caption, then tells listeners, so a callback already sees the
 * new choice.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

namespace zq {

void Dropdown::setValue(int v, bool send) {
    if (options.empty()) return;
    v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Compared after clamping: with three options and value 2, setting 7 changes and sends
    // nothing.
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (send) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                      ? options[static_cast<std::size_t>(value_)]
                      : "";
}

void Dropdown::Choose(int index) {
    if (!expanded_) return;
    // Closed first, so listeners find the list closed, and choosing the current option closes it
    // too.
    expanded_ = false;
    setValue(index);
}

void Dropdown::remapReferences(const ObjectRemap& copies) {
    Selectable::remapReferences(copies);
    copies.apply(listTemplate);
    copies.apply(captionText);
    copies.apply(itemText);
}

} // namespace zq
