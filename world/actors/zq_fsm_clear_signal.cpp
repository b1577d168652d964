/*
 * Drops the trigger while the state's normalized time is at most duration, boundary included.
 */
#include "world/actors/zq_fsm_clear_signal.h"

namespace zq {

void ZqFSMClearSignal::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) {
    if (info.normalizedTime <= duration) animator.ResetTrigger(triggerName);
}

} // namespace zq
