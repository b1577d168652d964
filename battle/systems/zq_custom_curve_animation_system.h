#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's material curve animation: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class ZqCustomCurveAnimationSystem : public BaseGameSystem, public IUpdateAgent {
public:
    ZqCustomCurveAnimationSystem();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"ZqCustomCurveAnimationSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
