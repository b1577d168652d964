#pragma once
#include "platform/engine/component.h"

namespace zq::RavorOzadod::Battle {

// A component whose processing hooks an owner drives (nothing registers it:
// Register and Remove do nothing, as every hook does in the base).
class PausableObject : public Component {
public:
    void onEnable() override {}
    void onDisable() override {}
    virtual void UpdateProcess() {}
    virtual void FixedUpdateProcess() {}
    virtual void LateUpdateProcess() {}
    virtual void OnPause(bool /*flag*/) {}
    void Register() {}
    void Remove() {}
};

} // namespace zq::RavorOzadod::Battle
