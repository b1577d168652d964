#pragma once
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>
#include <vector>

namespace zq {

// The battle's material animation: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class MatAnimationSystem : public IUpdateAgent {
public:
    MatAnimationSystem();
    void CreateChangeMatAction(int actorId, int entryId, const std::vector<float>* floats,
                               const std::vector<std::string>* names);
    void RemoveMatAction(int actorId, int entryId);
    void DeleteRunningItem(int actorId);
    void Pause();
    void Resume();
    void Dispose();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"MatAnimationSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
