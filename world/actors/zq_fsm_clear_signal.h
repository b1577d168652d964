#pragma once
#include "platform/media/animator.h"

#include <memory>
#include <string>

namespace zq {

// On an animator state: during the state's first `duration` of normalized
// time the trigger is reset on every update, so a signal sent too early in
// the state is dropped.
class ZqFSMClearSignal : public StateMachineBehaviour {
public:
    std::string triggerName;
    float duration = 0;

    std::shared_ptr<StateMachineBehaviour> clone() const override {
        return std::make_shared<ZqFSMClearSignal>(*this);
    }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

} // namespace zq
