/*
 * Looks up free data and redirects object references when an object is copied.
 */
#include "core/ombrel/ombrel_meta.h"

namespace zq {

std::optional<OmbrelMetaUserData> OmbrelMeta::FindUserData(std::string_view key) const {
    if (!userData) return std::nullopt;
    for (const auto& d : *userData)
        if (d.key == key) return d;
    return std::nullopt;
}

// Hash, free data and eids need no remapping.
void OmbrelMeta::remapReferences(const ObjectRemap& copies) {
    copies.apply(root);
    for (auto& e : eidToObjects) copies.apply(e.gameObject);
}

} // namespace zq
