#pragma once
#include "platform/engine/game_object.h"

#include <type_traits>
#include <typeinfo>

namespace zq {

// The object's first live component of exactly type T, for the final types
// the UI looks up on every rectangle and ray (RectTransform, Canvas). It
// compares types once per component instead of walking each component's
// bases as a dynamic_cast does, which dominated a window's frame.
template <class T>
T* exactComponent(const GameObject& g) {
    static_assert(std::is_final_v<T>, "an exact match finds every T only when nothing derives from T");
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i) {
        Component& c = g.componentAt(i);
        if (typeid(c) == typeid(T) && !c.destroyed()) return static_cast<T*>(&c);
    }
    return nullptr;
}

} // namespace zq
