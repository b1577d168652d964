/*
 * Resolves the battle core's ids to scene objects through three separate maps and applies the
 * transform commands sent for them. A command first picks the map by node space, then the entry by
 * id, so an unknown space, an unknown target id or an already destroyed target ends it quietly.
 * The five pose setters share one helper that merges the new value with the current one. Creating
 * and attaching both end in RegisterGameObject, which alone refuses an id that stands for a live
 * object.
 */
#include "battle/objects/eng_bt_obj_mgr.h"

#include "battle/objects/battle_data_mgr.h"
#include "battle/objects/battle_types.h"
#include "battle/objects/bt_string_table.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zq {

namespace {

// NaN compares false with both bounds, so it needs its own test or it would pass as in range. The
// bounds themselves are accepted: 9999 is set, 10000 keeps the current value.
float kept(float wanted, float current) {
    if (std::isnan(wanted) || wanted > BattleDataMgr::c_maxHeiht || wanted < BattleDataMgr::c_minHeight)
        return current;
    return wanted;
}

// Each component is judged alone: {10000, 2, -10000} over {1, 5, 3} gives {1, 2, 3}.
Vector3 kept(Vector3 wanted, Vector3 current) {
    return {kept(wanted.x, current.x), kept(wanted.y, current.y), kept(wanted.z, current.z)};
}

// A new object's pose: only a component that is not a number stays as it is.
Vector3 numbersOnly(Vector3 wanted, Vector3 current) {
    // There is no range test here, so a new object may start at 20000, a value the set commands
    // would refuse.
    return {std::isnan(wanted.x) ? current.x : wanted.x, std::isnan(wanted.y) ? current.y : wanted.y,
            std::isnan(wanted.z) ? current.z : wanted.z};
}

} // namespace

// Null marks an unknown node space; callers must test for it before using the map.
EngBTObjMgr::Map* EngBTObjMgr::mapOf(std::int32_t type) {
    switch (type) {
    case 0:
        return &BTSceneEngMap;
    case 1:
        return &BTBoneEngMap;
    case 2:
        return &BTInstIdEngMap;
    default:
        return nullptr;
    }
}

// The cast only reuses the switch above, which changes nothing, and the result is const again on
// return.
const EngBTObjMgr::Map* EngBTObjMgr::mapOf(std::int32_t type) const {
    return const_cast<EngBTObjMgr*>(this)->mapOf(type);
}

void EngBTObjMgr::RegisterGameObject(GameObject& obj, std::uint32_t Id, std::int32_t type) {
    Map* m = mapOf(type);
    if (!m) return;
    // try_emplace leaves an existing entry untouched and reports it through added, so one lookup
    // serves both the new and the taken case.
    auto [it, added] = m->try_emplace(Id, Ref<GameObject>(obj));
    if (added) return;
    // An entry whose object was destroyed elsewhere stands for nothing.
    if (!it->second) {
        it->second = Ref<GameObject>(obj);
        return;
    }
    throw std::invalid_argument("EngBTObjMgr: id " + std::to_string(Id) +
                                " is already registered in node space " + std::to_string(type));
}

GameObject* EngBTObjMgr::GetGameObject(std::uint32_t virID, std::int32_t type) const {
    const Map* m = mapOf(type);
    if (!m) return nullptr;
    auto it = m->find(virID);
    return it == m->end() ? nullptr : it->second.get();
}

void EngBTObjMgr::RemoveGameObject(std::uint32_t virId, std::int32_t type, bool isDestroy) {
    Map* m = mapOf(type);
    if (!m) return;
    auto it = m->find(virId);
    if (it == m->end()) return;
    // The pointer is read before the erase, which invalidates the iterator. It is null when the
    // object was already destroyed, and then only the entry goes.
    GameObject* obj = it->second.get();
    m->erase(it);
    if (isDestroy && obj) destroy(*obj);
}

void EngBTObjMgr::ClearAllGameObject() {
    BTSceneEngMap.clear();
    BTBoneEngMap.clear();
    BTInstIdEngMap.clear();
}

// Entries whose object was destroyed elsewhere still count until they are removed, replaced or
// cleared.
std::size_t EngBTObjMgr::Count(std::int32_t type) const {
    const Map* m = mapOf(type);
    return m ? m->size() : 0;
}

namespace {
// One of the five set commands: the component kept where the new value is
// out of bounds, read in the same frame of reference as it is set.
void setKept(GameObject* o, Vector3 wanted, Vector3 (Transform::*get)() const,
             void (Transform::*set)(Vector3)) {
    if (!o) return;
    // Getter and setter must come from the same frame of reference, or a refused component would
    // write a world value as a local one.
    Transform& t = o->transform();
    (t.*set)(kept(wanted, (t.*get)()));
}
} // namespace

void EngBTObjMgr::BTSetEngObjGlobalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos) {
    setKept(GetGameObject(Id, type), pos, &Transform::position, &Transform::setPosition);
}

void EngBTObjMgr::BTSetEngObjLocalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos) {
    setKept(GetGameObject(Id, type), pos, &Transform::localPosition, &Transform::setLocalPosition);
}

void EngBTObjMgr::BTSetEngObjGlobalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot) {
    setKept(GetGameObject(Id, type), rot, &Transform::eulerAngles, &Transform::setEulerAngles);
}

void EngBTObjMgr::BTSetEngObjLocalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot) {
    setKept(GetGameObject(Id, type), rot, &Transform::localEulerAngles, &Transform::setLocalEulerAngles);
}

void EngBTObjMgr::BTSetEngObjLocalScale(std::uint32_t Id, std::int32_t type, Vector3 scale) {
    setKept(GetGameObject(Id, type), scale, &Transform::localScale, &Transform::setLocalScale);
}

void EngBTObjMgr::BTCreateNewEngObjById(std::uint32_t Id, std::int32_t type, std::uint32_t pNodeId,
                                        std::int32_t pNodeType, Vector3 localPos, Vector3 localRotEuler) {
    // Checked before anything is created: RegisterGameObject would otherwise ignore the space or
    // throw with the new object already in the scene.
    if (!mapOf(type) || GetGameObject(Id, type)) return;
    GameObject* parent = nullptr;
    if (pNodeId != 0) {
        parent = GetGameObject(pNodeId, pNodeType);
        if (!parent) return;
    }
    GameObject& obj = GameObject::create(std::to_string(Id));
    Transform& t = obj.transform();
    // The parent comes first because the local pose is relative to it. A NaN component then keeps
    // the local value left by re-parenting: under an unrotated, unscaled parent at x 10, an object
    // made at the origin stays at local x -10.
    if (parent) t.setParent(&parent->transform(), true);
    t.setLocalPosition(numbersOnly(localPos, t.localPosition()));
    t.setLocalEulerAngles(numbersOnly(localRotEuler, t.localEulerAngles()));
    RegisterGameObject(obj, Id, type);
}

void EngBTObjMgr::BTAttachEngObjWPath(std::uint32_t Id, std::uint32_t nodePathId, std::uint32_t relId,
                                      std::int32_t nodeType) {
    GameObject* rel = GetGameObject(relId, nodeType);
    // This branch returns even when no such child exists, so a miss never falls through to the
    // path lookup.
    if (rel && nodePathId == 0) {
        if (Transform* child = rel->transform().find(std::to_string(Id)))
            RegisterGameObject(child->gameObject(), Id, static_cast<std::int32_t>(NodeType::InstId));
        return;
    }
    const std::string& path = BTStringTable::GetString(nodePathId);
    // An unknown path id reads as the empty path, which names nothing.
    if (path.empty()) return;
    GameObject* found = nullptr;
    if (rel) {
        if (Transform* t = rel->transform().find(path)) found = &t->gameObject();
    } else {
        found = GameObject::find(path);
    }
    // Throws when the id already stands for a live object in the Bone space, even if it is the
    // same object.
    if (found) RegisterGameObject(*found, Id, static_cast<std::int32_t>(NodeType::Bone));
}

void EngBTObjMgr::BTSetEngObjectParent(std::uint32_t Id, std::int32_t type, std::uint32_t relId,
                                       std::int32_t nodeType) {
    GameObject* obj = GetGameObject(Id, type);
    if (!obj) return;
    GameObject* parent = GetGameObject(relId, nodeType);
    obj->transform().setParent(parent ? &parent->transform() : nullptr, true);
}

} // namespace zq
