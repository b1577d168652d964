/*
 * Combines the canvas groups on an object and its ancestors into one state, walking upwards.
 */
#include "platform/ui/canvas_group.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq {

GroupState groupStateOf(const GameObject& go) {
    GroupState s;
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        const GameObject& level = t->gameObject();
        for (std::size_t i = 0, n = level.componentCount(); i < n; ++i) {
            auto* g = level.componentAt(i).as<CanvasGroup>();
            if (!g || g->destroyed() || !g->enabled()) continue;
            // Alpha 0.5 under a parent's 0.5 gives 0.25, while a flag once false stays false.
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so the other groups on this same object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace zq
