/*
 * Keeps at most one animator-float action per actor id and forwards play, stop, pause and resume
 * to it. A valid request disposes the old action before the new one plays. A removed action is
 * stopped and marked, but stays in the map until a later request or Dispose takes it out.
 */
#include "battle/systems/motion_change_system.h"

#include "battle/systems/float_list_of.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"

#include <optional>

namespace zq {


MotionChangeSystem::MotionChangeSystem() : RecordedSystem("MotionChangeSystem") {}

MotionChangeSystem::~MotionChangeSystem() = default;

void MotionChangeSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
    const auto request = EntryFloatsOf(list, 3);
    if (!request) return;
    const int actorId = request->actorId, entryId = request->entryId;
    const std::vector<float>* p = &request->p;
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    // The checks come before the old action is disposed, so a rejected request leaves the current
    // change in place.
    if (!c || !c->actorLoader) return;
    if (auto old = m_allActorsMotions.find(actorId); old != m_allActorsMotions.end()) {
        old->second->Dispose();
        m_allActorsMotions.erase(old);
    }
    auto action = std::make_shared<AniMotionAction>(entryId, c->actorLoader, kFloatName, (*p)[0], (*p)[1], (*p)[2], 0.0f);
    m_allActorsMotions[actorId] = action;
    action->Play();
}

void MotionChangeSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
    auto it = m_allActorsMotions.find(actorId);
    // The id check protects a newer change: if entry 5 was replaced by 6, a late removal of 5 does
    // nothing.
    if (it == m_allActorsMotions.end() || it->second->EntryId != entryId) return;
    it->second->Stop();
    it->second->HasDeleted = true;
}

void MotionChangeSystem::Pause() {
    log_.add("Pause");
    for (auto& [actor, a] : m_allActorsMotions) a->Pause();
}

void MotionChangeSystem::Resume() {
    log_.add("Resume");
    for (auto& [actor, a] : m_allActorsMotions) a->Resume();
}

void MotionChangeSystem::Dispose() {
    log_.add("Dispose");
    // Actions already stopped by a removal are still in the map, so they are disposed too.
    for (auto& [actor, a] : m_allActorsMotions) a->Dispose();
    m_allActorsMotions.clear();
}

} // namespace zq
