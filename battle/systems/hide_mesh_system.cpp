#include "battle/systems/hide_mesh_system.h"

namespace zq {

HideMeshSystem::HideMeshSystem() : RecordedSystem("HideMeshSystem") {}

void HideMeshSystem::CreateHideAction(int actorId, int entryId, const std::vector<std::string>* meshes) {
    log_.add("CreateHideAction " + std::to_string(actorId) + " " + std::to_string(entryId) + " " +
             RequestLog::describe(meshes));
}

void HideMeshSystem::StopHideAction(int actorId, int entryId) {
    log_.add("StopHideAction " + std::to_string(actorId) + " " + std::to_string(entryId));
}

} // namespace zq
