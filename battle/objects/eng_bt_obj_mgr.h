#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace zq {

class GameObject;

// The battle core's map from its object ids to scene objects, in three id
// spaces (NodeType: Scene 0 named nodes of the battle scene, Bone 1 objects
// found by path, InstId 2 root objects of actors and effects), and the
// transform commands the core sends for them. Entries are weak: an object
// destroyed elsewhere reads as missing. Main thread only.
class EngBTObjMgr : public ZqSingleton<EngBTObjMgr> {
public:
    // Adds the entry; a node type other than 0, 1, 2 is ignored. An id that
    // already stands for a live object in that space is an error
    // (std::invalid_argument) and the first entry stays.
    void RegisterGameObject(GameObject& obj, std::uint32_t Id, std::int32_t type);
    GameObject* GetGameObject(std::uint32_t virID, std::int32_t type) const;
    // Forgets the entry; destroys the object too when isDestroy and it lives.
    void RemoveGameObject(std::uint32_t virId, std::int32_t type, bool isDestroy);
    // Forgets every entry; the objects stay.
    void ClearAllGameObject();
    std::size_t Count(std::int32_t type) const;

    // A component beyond ±9999, or not a number, keeps the object's current
    // value in the same frame of reference.
    void BTSetEngObjGlobalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos);
    void BTSetEngObjLocalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos);
    void BTSetEngObjGlobalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot);
    void BTSetEngObjLocalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot);
    void BTSetEngObjLocalScale(std::uint32_t Id, std::int32_t type, Vector3 scale);

    // A new object named by the id's decimal text, under the parent when
    // pNodeId is not 0, keeping its world pose, then given the local pose.
    // Nothing is made when the id is taken, the parent is not registered or
    // the node type is unknown, so no object is left outside the map.
    void BTCreateNewEngObjById(std::uint32_t Id, std::int32_t type, std::uint32_t pNodeId,
                               std::int32_t pNodeType, Vector3 localPos, Vector3 localRotEuler);
    // Registers an existing object: the relative object's child named by the
    // id (InstId space) when the path id is 0, else the object at the path's
    // text below it, or in the loaded scenes without it (Bone space).
    void BTAttachEngObjWPath(std::uint32_t Id, std::uint32_t nodePathId, std::uint32_t relId,
                             std::int32_t nodeType);
    // Re-parents, keeping the world pose; an unknown parent means the top level.
    void BTSetEngObjectParent(std::uint32_t Id, std::int32_t type, std::uint32_t relId,
                              std::int32_t nodeType);

private:
    using Map = std::unordered_map<std::uint32_t, Ref<GameObject>>;
    Map* mapOf(std::int32_t type);
    const Map* mapOf(std::int32_t type) const;

    Map BTSceneEngMap, BTBoneEngMap, BTInstIdEngMap;
};

} // namespace zq
