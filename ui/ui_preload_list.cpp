/*
 * Tracks names and their loaded flags in two parallel vectors; an empty list counts as fully
 * loaded.
 */
#include "ui/ui_preload_list.h"

#include <algorithm>

namespace zq {

bool UIPreloadList::AllLoaded() const {
    return std::all_of(loaded_.begin(), loaded_.end(), [](bool b) { return b; });
}

void UIPreloadList::BeginLoad(const Loader& loader) {
    // Names that a loader adds while the loop runs are not in this copy and wait for another
    // BeginLoad.
    auto names = names_;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (loaded_[i]) continue;
        if (!loader) {
            loaded_[i] = true;
            continue;
        }
        loader(names[i], [this, n = names[i]] { MarkLoaded(n); });
    }
}

// One report marks every entry of that name, and an unknown name changes nothing.
void UIPreloadList::MarkLoaded(const std::string& name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) loaded_[i] = true;
}

void UIPreloadList::Dispose() {
    names_.clear();
    loaded_.clear();
    ++disposed_;
}

} // namespace zq
