#include "platform/ui/dropdown.h"

#include <algorithm>

namespace zq {

void Dropdown::setValue(int v, bool send) {
    if (options.empty()) return;
    v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    if (send) onValueChanged.Invoke(v);
}

void Dropdown::Choose(int index) {
    if (!expanded_) return;
    expanded_ = false;
    setValue(index);
}

} // namespace zq
