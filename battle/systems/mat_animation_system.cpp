#include "battle/systems/mat_animation_system.h"

namespace zq {

MatAnimationSystem::MatAnimationSystem() : RecordedAgent("MatAnimationSystem") {}

void MatAnimationSystem::CreateChangeMatAction(int actorId, int entryId, const std::vector<float>* floats,
                                               const std::vector<std::string>* names) {
    log_.add("CreateChangeMatAction " + std::to_string(actorId) + " " + std::to_string(entryId) + " " +
             RequestLog::describe(floats) + " " + RequestLog::describe(names));
}

void MatAnimationSystem::RemoveMatAction(int actorId, int entryId) {
    log_.add("RemoveMatAction " + std::to_string(actorId) + " " + std::to_string(entryId));
}

void MatAnimationSystem::DeleteRunningItem(int actorId) {
    log_.add("DeleteRunningItem " + std::to_string(actorId));
}

void MatAnimationSystem::Pause() { log_.add("Pause"); }

void MatAnimationSystem::Resume() { log_.add("Resume"); }

void MatAnimationSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
