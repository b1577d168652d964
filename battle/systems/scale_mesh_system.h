#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's scaling: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class ScaleMeshSystem : public BaseGameSystem, public IUpdateAgent {
public:
    ScaleMeshSystem();
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Pause();
    void Resume();
    void Dispose() override;
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"ScaleMeshSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
