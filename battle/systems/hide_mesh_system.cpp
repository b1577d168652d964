/*
 * Hides meshes when asked and puts off showing them until a character's last hide is removed.
 * Hides still in force sit in one list per actor id, and those removed earlier wait in a second.
 * The last removal stops everything waiting and empties that second list, so the next round starts
 * fresh.
 */
#include "battle/systems/hide_mesh_system.h"

#include "battle/systems/base_game_system.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"

#include <algorithm>

namespace zq {

HideMeshSystem::HideMeshSystem() : RecordedSystem("HideMeshSystem") {}

HideMeshSystem::~HideMeshSystem() = default;

void HideMeshSystem::CreateHideAction(int actorId, int entryId, const std::vector<std::string>* meshes) {
    log_.add("CreateHideAction " + std::to_string(actorId) + " " + std::to_string(entryId) + " " +
             RequestLog::describe(meshes));
    auto& list = BaseGameSystem::GetOrCreateFromDic(actorId, m_allHideActions);
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    if (!c || !c->actorLoader) return;
    // A null pointer becomes the whole model; a given list is copied, so the action does not
    // depend on the caller's vector.
    auto action = std::make_shared<HideAction>(c->actorLoader, entryId,
                                               meshes ? std::optional(*meshes) : std::nullopt);
    list.push_back(action);
    action->Play();
}

void HideMeshSystem::StopHideAction(int actorId, int entryId) {
    log_.add("StopHideAction " + std::to_string(actorId) + " " + std::to_string(entryId));
    auto& list = BaseGameSystem::GetOrCreateFromDic(actorId, m_allHideActions);
    auto it = std::find_if(list.begin(), list.end(), [entryId](const auto& a) { return a->EntryID == entryId; });
    if (it == list.end()) return;
    auto action = *it;
    list.erase(it);
    auto& removed = removedWhileHidden_[actorId];
    if (!list.empty()) {
        // With hides 1 and 2 active, removing 1 only parks it here; removing 2 then stops both.
        removed.push_back(action);
        return;
    }
    // The whole model first, so named meshes below it show too.
    removed.push_back(action);
    std::stable_partition(removed.begin(), removed.end(), [](const auto& a) { return !a->listMesh; });
    for (auto& a : removed) a->Stop();
    removed.clear();
}

} // namespace zq
