#include "battle/systems/hide_bar_system.h"

namespace zq {

HideBarSystem::HideBarSystem() : RecordedSystem("HideBarSystem") {}

void HideBarSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
}

void HideBarSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
}

void HideBarSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
