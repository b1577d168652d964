/*
 * Holds each kind of unit twice, in a map for lookup by id and in a vector for stepping in
 * creation order. The shared templates below change both together, so a unit is in both or in
 * neither. Lookups hand out plain pointers that the registry's shared pointers keep alive, while a
 * removal hands the ownership to the caller.
 */
#include "battle/units/battle_unit_registry.h"

#include "battle/units/scene_character.h"
#include "battle/units/scene_object.h"
#include "platform/base/log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace zq {

namespace {

// Refuses a null unit and a taken id; emplace leaves the earlier unit in place. The map gets a
// copy of the pointer, so the vector can take the original by move.
template <class Map, class List, class Unit>
bool add(Map& map, List& order, Unit unit) {
    if (!unit || !map.emplace(unit->guid, unit).second) return false;
    order.push_back(std::move(unit));
    return true;
}

template <class Map, class List>
auto remove(Map& map, List& order, int id) -> typename Map::mapped_type {
    auto it = map.find(id);
    if (it == map.end()) return nullptr;
    auto unit = std::move(it->second);
    map.erase(it);
    // The result of find is erased unchecked, which relies on the unit being in both containers:
    // erasing end() is undefined.
    order.erase(std::find(order.begin(), order.end(), unit));
    return unit;
}

template <class Map>
auto* find(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

template <class List>
void step(const List& units, float dt) {
    // A step may end in a removal (a head-bar handler, a skill's End): walk a copy.
    const List copy = units;
    // The copy also owns its units, so one removed during the pass stays alive and is still
    // stepped, while one added waits for the next pass.
    for (auto& u : copy) {
        try {
            u->OnUpdate(dt);
        } catch (const std::exception& e) {
            EngineLog::instance().error("battle unit " + std::to_string(u->guid) + " step failed: " + e.what());
        }
    }
}

} // namespace

bool BattleUnitRegistry::AddCharacter(std::shared_ptr<SceneCharacter> unit) {
    return add(_characterDict, characterOrder_, std::move(unit));
}

bool BattleUnitRegistry::AddSkill(std::shared_ptr<SceneObject> unit) {
    return add(_skillDict, skillOrder_, std::move(unit));
}

SceneCharacter* BattleUnitRegistry::GetCharacterUnit(int actorId) const { return find(_characterDict, actorId); }

SceneObject* BattleUnitRegistry::GetSkillUnit(int id) const { return find(_skillDict, id); }

int BattleUnitRegistry::GetCfgId(int actorId) const {
    auto* c = GetCharacterUnit(actorId);
    return c ? c->_cfgId : 0;
}

std::shared_ptr<SceneCharacter> BattleUnitRegistry::RemoveCharacter(int actorId) {
    return remove(_characterDict, characterOrder_, actorId);
}

std::shared_ptr<SceneObject> BattleUnitRegistry::RemoveSkill(int id) { return remove(_skillDict, skillOrder_, id); }

void BattleUnitRegistry::Clear() {
    _characterDict.clear();
    _skillDict.clear();
    characterOrder_.clear();
    skillOrder_.clear();
}

// The skill list is copied only after the characters have stepped, so a skill unit added by a
// character's step gets its first step in this same call.
void BattleUnitRegistry::StepUnits(float dt) {
    step(characterOrder_, dt);
    step(skillOrder_, dt);
}

} // namespace zq
