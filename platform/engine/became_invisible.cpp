#include "platform/engine/became_invisible.h"

#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"

#include <memory>
#include <vector>

namespace zq {

void sendBecameInvisible(GameObject& go) {
    // Copied: a component may add or remove components, or switch the object off.
    std::vector<Component*> all = go.getComponents<Component>();
    for (Component* c : all) {
        if (c->destroyed()) continue;
        detail::guarded(c, "onBecameInvisible", [c] { c->onBecameInvisible(); });
    }
}

} // namespace zq
