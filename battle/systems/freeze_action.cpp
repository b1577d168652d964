/*
 * Sets and clears an actor loader's freeze flag together with its animation pause, doing nothing
 * once the loader is gone.
 */
#include "battle/systems/freeze_action.h"

#include "world/actors/zq_actor_loader.h"

namespace zq {

void FreezeAction::Play() {
    auto loader = m_loader.lock();
    if (!loader) return;
    loader->freezeForbidAniState = true;
    loader->PauseAnim();
}

void FreezeAction::Stop() {
    auto loader = m_loader.lock();
    if (!loader) return;
    loader->freezeForbidAniState = false;
    loader->ContinueAnim();
}

// Repeats the pause only; the flag stays as Play or Stop left it.
void FreezeAction::Hold() {
    if (auto loader = m_loader.lock()) loader->PauseAnim();
}

} // namespace zq
