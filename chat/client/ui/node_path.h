#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq::parlo {

// The window's parts find one another by node path below a base node; a
// missing node, or one without the component, gives null.
template <class T>
T* componentAt(Transform& base, const char* path) {
    Transform* t = base.find(path);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

inline GameObject* objectAt(Transform& base, const char* path) {
    Transform* t = base.find(path);
    return t ? &t->gameObject() : nullptr;
}

} // namespace zq::parlo
