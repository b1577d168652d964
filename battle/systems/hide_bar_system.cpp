/*
 * Turns boxed requests into health-bar hides and keeps them listed by actor id. A request is
 * resolved to a camp and index once, from the name of the character's position node, and the
 * action stores the result. Each accepted creation sends a hide, while a removal sends the show
 * only when it empties the list.
 */
#include "battle/systems/hide_bar_system.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "platform/engine/game_object.h"
#include "world/actors/zq_actor_loader.h"

#include <algorithm>
#include <charconv>

namespace zq {

HideBarSystem::HideBarSystem() : RecordedSystem("HideBarSystem") {}

HideBarSystem::~HideBarSystem() = default;

void HideBarSystem::CreateAction(const std::vector<Value>& list) {
    log_.add("CreateAction " + RequestLog::describe(list));
    if (list.size() < 2 || !list[0].isNumber() || !list[1].isNumber()) return;
    const int actorId = static_cast<int>(list[0].asInteger()), entryId = static_cast<int>(list[1].asInteger());
    auto& actions = GetOrCreateFromDic(actorId, m_allHideBarActions);
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    Transform* node = c && c->actorLoader ? c->actorLoader->transParent.get() : nullptr;
    if (!node) return;
    const std::string& name = node->gameObject().name();
    int slot = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), slot);
    // The whole name must be a number: "12a" stops before the end and an empty name fails, so
    // neither hides a bar.
    if (ec != std::errc() || end != name.data() + name.size()) return;
    // "12" gives enemy index 2, "3" gives friendly index 3.
    const bool enemy = slot >= 10;
    auto action = std::make_shared<HideHPAction>(entryId, enemy ? CharacterCampType::Enemy : CharacterCampType::Friendly,
                                                 enemy ? slot - 10 : slot);
    action->Play();
    actions.push_back(action);
}

void HideBarSystem::RemoveAction(int actorId, int entryId) {
    log_.add("RemoveAction " + std::to_string(actorId) + " " + std::to_string(entryId));
    auto& list = GetOrCreateFromDic(actorId, m_allHideBarActions);
    auto it = std::find_if(list.begin(), list.end(), [entryId](const auto& a) { return a->EntryId == entryId; });
    if (it == list.end()) return;
    // The copy keeps the action alive past the erase, since Stop still needs its camp and index.
    auto action = *it;
    const bool last = list.size() == 1;
    list.erase(it);
    if (last) action->Stop();
}

// The bars' lists live across battles.
void HideBarSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
