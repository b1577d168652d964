#pragma once
#include "platform/engine/component.h"
#include "platform/lua/lua_delegate.h"

#include <memory>

namespace zq::lua {

class LuaState;

// The per-frame looper: a component that drives the scripts' beats
// (UpdateBeat, LateUpdateBeat, FixedUpdateBeat; see runtime/beats.lua) with
// the engine's frame time and unscaled frame time, and the fixed step.
// It does nothing until it is given a started state, and nothing once that
// state is closed.
class LuaLooper : public Component {
public:
    void setState(LuaState& state);
    bool hasState() const;

    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;

private:
    std::shared_ptr<LuaValueRef> update_, late_, fixed_;
};

// Makes the binding layer treat destroyed engine objects as gone even while
// a callback still holds them. Called once by the engine-facing set-up.
void useEngineObjectLifetimes();

} // namespace zq::lua
