#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq {

// Finding and calling the receivers of UI events.
namespace ExecuteEvents {

// Calls fn on every enabled component of go implementing H; false when none.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    for (std::size_t i = 0; i < go->componentCount(); ++i) {
        Component& c = go->componentAt(i);
        if (c.destroyed() || !c.isActiveAndEnabled()) continue;
        if (auto* h = c.template as<H>()) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

// The first object from go up through its parents that can receive H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        for (std::size_t i = 0; i < g.componentCount(); ++i) {
            Component& c = g.componentAt(i);
            if (!c.destroyed() && c.template as<H>() && c.isActiveAndEnabled()) return &g;
        }
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

} // namespace ExecuteEvents
} // namespace zq
