/*
 * Adds up frame time while isLoop is set; time beyond interval is dropped at a restart, so periods
 * run slightly long.
 */
#include "world/fx/zq_scene_fx_behaviour.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zq {

void ZqSceneFxBehaviour::update() {
    if (!isLoop) return;
    duration += Engine::current().time().deltaTime();
    if (interval > duration) return;
    duration = 0;
    ++restarts_;
    gameObject().setActive(false);
    gameObject().setActive(true);
}

} // namespace zq
