#pragma once
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's damage texts: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class DamageTextSystem : public IUpdateAgent {
public:
    DamageTextSystem();
    void PlayDamageText(int actorId, int totalDmg, int damageType);
    void Dispose();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"DamageTextSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
