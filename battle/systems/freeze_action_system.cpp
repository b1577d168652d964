/*
 * Tracks a character's freezes as a list of actions found again by entry id. Creating one appends
 * and plays it, stopping one erases it, and only the removal that empties the list releases the
 * animation. In between, OnUpdate repeats the hold unless the system is paused.
 */
#include "battle/systems/freeze_action_system.h"

#include "battle/systems/base_game_system.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"

#include <algorithm>

namespace zq {

FreezeActionSystem::FreezeActionSystem() : RecordedAgent("FreezeActionSystem") {}

FreezeActionSystem::~FreezeActionSystem() = default;

void FreezeActionSystem::CreateFreezeAction(int actorId, int entryid) {
    log_.add("CreateFreezeAction " + std::to_string(actorId) + " " + std::to_string(entryid));
    // Made before the character is looked up, so an unknown actor leaves an empty list behind,
    // which holdAll skips.
    auto& list = BaseGameSystem::GetOrCreateFromDic(actorId, Dic_freezeactions);
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    if (!c || !c->actorLoader) return;
    auto action = std::make_shared<FreezeAction>(entryid, c->actorLoader);
    list.push_back(action);
    action->Play();
}

void FreezeActionSystem::StopFreezeAction(int actorId, int entryid) {
    log_.add("StopFreezeAction " + std::to_string(actorId) + " " + std::to_string(entryid));
    auto found = Dic_freezeactions.find(actorId);
    if (found == Dic_freezeactions.end()) return;
    auto& list = found->second;
    auto it = std::find_if(list.begin(), list.end(), [entryid](const auto& a) { return a->EntryId == entryid; });
    if (it == list.end()) return;
    // This copy keeps the action alive past the erase for the Stop call.
    auto action = *it;
    // With entries 7 and 9, stopping 7 only shortens the list; stopping 9 then releases the actor.
    const bool last = list.size() == 1;
    list.erase(it);
    if (last) action->Stop();
}

void FreezeActionSystem::holdAll() {
    for (auto& [actor, list] : Dic_freezeactions)
        if (!list.empty()) list.back()->Hold();
}

void FreezeActionSystem::Pause() {
    log_.add("Pause");
    m_onPause = true;
}

void FreezeActionSystem::Resume() {
    log_.add("Resume");
    // Holds at once, without waiting for the next tick.
    holdAll();
    m_onPause = false;
}

void FreezeActionSystem::OnUpdate(float, float) {
    if (!m_onPause) holdAll();
}

} // namespace zq
