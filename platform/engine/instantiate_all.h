#pragma once
#include "platform/engine/game_object.h"

#include <vector>

namespace zq {

// Copies of several originals made as one, each a root of the active scene:
// a reference from any of them (or their children and components) to another
// of them points at that one's copy, so one scene object may name another.
// Every copy is made and remapped before any callback runs, then they are
// activated in order. Names as instantiate() gives them, or the originals'
// own when keepNames (a scene's objects keep their authored names). Gives
// the copies still alive once all are activated.
std::vector<GameObject*> instantiateAll(const std::vector<const GameObject*>& originals, bool keepNames = false);
// instantiateAll() of layout's children: the roots of a scene's template.
std::vector<GameObject*> instantiateChildren(const GameObject& layout, bool keepNames = false);

} // namespace zq
