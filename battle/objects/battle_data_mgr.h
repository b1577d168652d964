/*
 * Gives the command readers static functions for moving, turning, scaling, creating, attaching and
 * removing the objects in the battle-core map. An object is named by its id together with a type,
 * since the same number may occur in several id spaces.
 */
#pragma once
#include "platform/engine/math.h"

#include <cstdint>

namespace zq {

// The forwarders through which the command readers reach the battle-core
// object map (EngBTObjMgr::Instance()), and the bounds of a valid coordinate.
class BattleDataMgr {
public:
    // Despite the name, the bounds serve x and z as well. In a global move, an axis beyond them
    // keeps its old value and is not clamped, while the other axes still move.
    static constexpr float c_maxHeiht = 9999;
    static constexpr float c_minHeight = -9999;

    static void BTSetEngObjGlobalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos);
    static void BTSetEngObjLocalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos);
    static void BTSetEngObjGlobalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot);
    static void BTSetEngObjLocalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot);
    static void BTSetEngObjLocalScale(std::uint32_t Id, std::int32_t type, Vector3 scale);
    static void BTCreateNewEngObjById(std::uint32_t Id, std::int32_t type, std::uint32_t pNodeId,
                                      std::int32_t pNodeType, Vector3 localPos, Vector3 localRotEuler);
    static void BTAttachEngObjWPath(std::uint32_t Id, std::uint32_t nodePathId, std::uint32_t relId,
                                    std::int32_t nodeType);
    static void BTSetEngObjectParent(std::uint32_t Id, std::int32_t type, std::uint32_t relId,
                                     std::int32_t nodeType);
    static void BTDestroyEngObj(std::uint32_t Id, std::int32_t type, bool isDestroy);
};

} // namespace zq
