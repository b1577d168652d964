#pragma once
#include <functional>
#include <vector>

namespace zq {

class GameObject;

// Builds a scene from its layout: each child of `layout` (those `take`
// accepts; all when it is empty) becomes a root object of the active scene,
// keeping its name. The children are copied together before any of them
// wakes, so references between them follow the copies: a controller that
// names a label under the canvas gets the copied canvas's label, not the
// layout's. The roots, in layout order.
std::vector<GameObject*> instantiateLayout(const GameObject& layout,
                                           const std::function<bool(const GameObject&)>& take = {});

} // namespace zq
