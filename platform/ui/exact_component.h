#pragma once
#include "platform/engine/game_object.h"

#include <type_traits>
#include <typeinfo>

namespace zq {

// The object's first live component of exactly type T, for the final types
// the UI looks up on every rectangle and ray (RectTransform, Canvas). Each
// component answers from its type's table of casts (pointer compares):
// type_info's own equality compares the type names of two different types.
template <class T>
T* exactComponent(const GameObject& g) {
    static_assert(std::is_final_v<T>, "an exact match finds every T only when nothing derives from T");
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i) {
        Component& c = g.componentAt(i);
        if (T* t = c.as<T>(); t && !c.destroyed()) return t;
    }
    return nullptr;
}

} // namespace zq
