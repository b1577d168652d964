#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

// Showing and reading the shown state of the panels' optional objects: an
// object the authors left unset is neither shown nor hidden.
namespace zq::minigame {

inline void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
inline void show(const Ref<GameObject>& g, bool on) { show(g.get(), on); }
template <class C>
void showOwner(const Ref<C>& c, bool on) {
    if (C* p = c.get()) p->gameObject().setActive(on);
}
inline bool isShown(const Ref<GameObject>& g) { return g && g->activeSelf(); }

} // namespace zq::minigame
