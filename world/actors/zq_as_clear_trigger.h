#pragma once
#include "platform/media/animator.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// On an animator state: leaving the state resets the named triggers, so
// that one set while the state ran does not fire a transition later.
class ZqASClearTrigger : public StateMachineBehaviour {
public:
    std::vector<std::string> ClearTrigger;

    std::shared_ptr<StateMachineBehaviour> clone() const override {
        return std::make_shared<ZqASClearTrigger>(*this);
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

} // namespace zq
