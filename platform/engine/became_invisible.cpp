#include "platform/engine/became_invisible.h"

#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"

#include <memory>
#include <vector>

namespace zq {

void sendBecameInvisible(GameObject& go) {
    // Copied and held: a component may add or remove components (also at
    // once), or switch the object off.
    std::vector<std::shared_ptr<Component>> all;
    for (Component* c : go.getComponents<Component>())
        all.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    for (const auto& c : all) {
        if (c->destroyed()) continue;
        Component* p = c.get();
        detail::guarded(p, "onBecameInvisible", [p] { p->onBecameInvisible(); });
    }
}

} // namespace zq
