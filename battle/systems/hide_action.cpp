/*
 * Turns a visible flag into the loader's opposite hide flag, and does nothing once the loader is
 * gone.
 */
#include "battle/systems/hide_action.h"

#include "world/actors/zq_actor_loader.h"

namespace zq {

void HideAction::show(bool visible) {
    auto loader = m_targetLoader.lock();
    if (!loader) return;
    if (listMesh) loader->HideActorMesh(*listMesh, !visible);
    else loader->HideAllMesh(!visible);
}

} // namespace zq
