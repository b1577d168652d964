#include "battle/systems/camera_effect_system.h"

namespace zq {

CameraEffectSystem::CameraEffectSystem() : RecordedSystem("CameraEffectSystem") {}

void CameraEffectSystem::CreateAction(int actorId, VcamEffectType type) {
    log_.add("CreateAction " + std::to_string(actorId) + " " + std::to_string(static_cast<int>(type)));
}

void CameraEffectSystem::RemoveAction(int actorId, VcamEffectType type) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(static_cast<int>(type)));
}

void CameraEffectSystem::Start() { log_.add("Start"); }

void CameraEffectSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
