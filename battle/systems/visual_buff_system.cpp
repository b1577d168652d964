#include "battle/systems/visual_buff_system.h"

namespace zq {

VisualBuffSystem::VisualBuffSystem() : RecordedAgent("VisualBuffSystem") {}

void VisualBuffSystem::AddBuff(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data,
                               bool highlight) {
    log_.add(std::string("AddBuff") + " id " + std::to_string(obj.Id) + " cfg " + std::to_string(obj.cfgId) +
             " actor " + std::to_string(data.actorId) + " angle " + RequestLog::number(data.localAngleY) +
             " target " + std::to_string(data.targetId) + " highlight " +
             std::string(highlight ? "true" : "false"));
}

void VisualBuffSystem::TriggerBuff(int targetActorId, int entryId) {
    log_.add("TriggerBuff " + std::to_string(targetActorId) + " " + std::to_string(entryId));
}

void VisualBuffSystem::RemoveBuff(int target, int entryId) {
    log_.add("RemoveBuff " + std::to_string(target) + " " + std::to_string(entryId));
}

} // namespace zq
