#include "battle/systems/asset_action_system.h"

namespace zq {

AssetActionSystem::AssetActionSystem() : RecordedAgent("AssetActionSystem") {}

void AssetActionSystem::CreateFx(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data,
                                 bool highlight) {
    log_.add(std::string("CreateFx") + " id " + std::to_string(obj.Id) + " cfg " + std::to_string(obj.cfgId) +
             " actor " + std::to_string(data.actorId) + " angle " + RequestLog::number(data.localAngleY) +
             " target " + std::to_string(data.targetId) + " highlight " +
             std::string(highlight ? "true" : "false"));
}

void AssetActionSystem::StopFx(int id) { log_.add("StopFx " + std::to_string(id)); }

void AssetActionSystem::Pause() { log_.add("Pause"); }

void AssetActionSystem::Resume() { log_.add("Resume"); }

void AssetActionSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
