#include "battle/systems/motion_change_system.h"

namespace zq {

MotionChangeSystem::MotionChangeSystem() : RecordedSystem("MotionChangeSystem") {}

void MotionChangeSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
}

void MotionChangeSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
}

void MotionChangeSystem::Pause() { log_.add("Pause"); }

void MotionChangeSystem::Resume() { log_.add("Resume"); }

void MotionChangeSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
