#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/base_game_system.h"
#include "battle/systems/request_log.h"

#include <string>

namespace zq {

// The battle's camera target-group membership: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
class CameraEffectSystem : public BaseGameSystem {
public:
    void CreateAction(int actorId, VcamEffectType type);
    void RemoveAction(int actorId, VcamEffectType type);
    void Start();
    void Dispose() override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"CameraEffectSystem"};
};

} // namespace zq
