/*
 * Resets each listed trigger on the animator when its state is left.
 */
#include "world/actors/zq_as_clear_trigger.h"

namespace zq {

void ZqASClearTrigger::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    for (const auto& name : ClearTrigger) animator.ResetTrigger(name);
}

} // namespace zq
