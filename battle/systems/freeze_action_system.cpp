#include "battle/systems/freeze_action_system.h"

namespace zq {

FreezeActionSystem::FreezeActionSystem() : RecordedAgent("FreezeActionSystem") {}

void FreezeActionSystem::CreateFreezeAction(int actorId, int entryid) {
    log_.add("CreateFreezeAction " + std::to_string(actorId) + " " + std::to_string(entryid));
}

void FreezeActionSystem::StopFreezeAction(int actorId, int entryid) {
    log_.add("StopFreezeAction " + std::to_string(actorId) + " " + std::to_string(entryid));
}

void FreezeActionSystem::Pause() { log_.add("Pause"); }

void FreezeActionSystem::Resume() { log_.add("Resume"); }

} // namespace zq
