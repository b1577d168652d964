#include "battle/systems/scale_mesh_system.h"

namespace zq {

ScaleMeshSystem::ScaleMeshSystem() : RecordedAgent("ScaleMeshSystem") {}

void ScaleMeshSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
}

void ScaleMeshSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
}

void ScaleMeshSystem::Pause() { log_.add("Pause"); }

void ScaleMeshSystem::Resume() { log_.add("Resume"); }

void ScaleMeshSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
