#pragma once
#include "battle/systems/update_system.h"
#include "platform/engine/component.h"

#include <functional>
#include <vector>

namespace zq {

// The component all update schedulers share, on the object
// "UpdateSystemBehaviour" that the first scheduler makes and keeps across
// scene loads. Its start runs the start hook (the battle scene registers its
// event handlers there); each frame it runs the pre-tick hook with the
// unscaled frame time (the battle scene drains the core's commands there),
// then ticks the Update schedulers; the late and fixed updates tick theirs.
// The hooks are guarded: a failure is logged and the schedulers still tick.
class UpdateSystemBehaviour : public Component {
public:
    static constexpr const char* kObjectName = "UpdateSystemBehaviour";
    using StartHook = std::function<void()>;
    using PreTickHook = std::function<void(float unscaledDt)>;

    // The schedulers in the order they were made.
    std::vector<UpdateSystem*> systemList;

    // Set by the battle scene; reset by resetSingletons().
    static void SetStartHook(StartHook hook);
    static void SetPreTickHook(PreTickHook hook);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;

private:
    void tick(UpdateSystem::Mode mode);
};

} // namespace zq
