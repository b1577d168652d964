#pragma once
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's freezes: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class FreezeActionSystem : public IUpdateAgent {
public:
    FreezeActionSystem();
    void CreateFreezeAction(int actorId, int entryid);
    void StopFreezeAction(int actorId, int entryid);
    void Pause();
    void Resume();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"FreezeActionSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
