#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's effect views: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class AssetActionSystem : public IUpdateAgent {
public:
    AssetActionSystem();
    void CreateFx(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    void StopFx(int id);
    void Pause();
    void Resume();
    void Dispose();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"AssetActionSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
