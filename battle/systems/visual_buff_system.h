#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's buff visuals: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class VisualBuffSystem : public IUpdateAgent {
public:
    VisualBuffSystem();
    void AddBuff(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    void TriggerBuff(int targetActorId, int entryId);
    void RemoveBuff(int target, int entryId);
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"VisualBuffSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
