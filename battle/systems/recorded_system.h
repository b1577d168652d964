#pragma once
#include "battle/objects/render_app_interface.h"
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

namespace zq {

// What the game systems' first forms share until the battle views fill
// them: the log of every request a system is given.
class RecordedSystem {
public:
    const RequestLog& Requests() const { return log_; }

protected:
    explicit RecordedSystem(const char* name) : log_(name) {}
    RequestLog log_;
};

// A first form that is an update agent of GS::Update(), which it joins when
// it is made (so the registry's order is the tick order); its tick does
// nothing yet.
class RecordedAgent : public RecordedSystem, public IUpdateAgent {
public:
    void OnUpdate(float dt, float timeSinceUpdate) override;

protected:
    explicit RecordedAgent(const char* name);

private:
    UpdateAgentLink link_;
};

} // namespace zq
