#pragma once
#include "battle/systems/i_action_ctrl.h"

namespace zq {

// The base of the asset actions: an action finishes at its first update
// unless it says otherwise, and disposes of nothing.
class BaseActionCtrl : public IActionCtrl {
public:
    void Play() override = 0;
    void Stop() override = 0;
    void Pause() override = 0;
    void Resume() override = 0;
    bool OnUpdate(float dt) override;
    virtual void Dispose() {}

protected:
    // For an operation that the action's system never calls: throws
    // std::logic_error "DamageTextAction.Stop is not implemented".
    [[noreturn]] static void NotSupported(const char* action, const char* operation);
};

} // namespace zq
