#pragma once
#include "platform/media/animator.h"

#include <memory>

namespace zq {

// On an animator state: entering it puts the animator back to speed 1.
class ZqAnimatorResetSpeed : public StateMachineBehaviour {
public:
    std::shared_ptr<StateMachineBehaviour> clone() const override {
        return std::make_shared<ZqAnimatorResetSpeed>(*this);
    }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.speed = 1; }
};

} // namespace zq
