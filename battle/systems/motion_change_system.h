#pragma once
#include "battle/systems/base_game_system.h"
#include "battle/systems/request_log.h"

#include <string>
#include <vector>

namespace zq {

// The battle's animator-float changes: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
class MotionChangeSystem : public BaseGameSystem {
public:
    void CreateAction(const std::vector<Value>& list);
    void RemoveAction(int actorId, int entryId);
    void Pause();
    void Resume();
    void Dispose() override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"MotionChangeSystem"};
};

} // namespace zq
