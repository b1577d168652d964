/*
 * Passes each call straight on to the one EngBTObjMgr instance, with the same arguments in the
 * same order. Nothing is checked, converted or stored here, so rules about ids, types and
 * coordinates belong in the map itself.
 */
#include "battle/objects/battle_data_mgr.h"

#include "battle/objects/eng_bt_obj_mgr.h"

namespace zq {

void BattleDataMgr::BTSetEngObjGlobalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos) {
    EngBTObjMgr::Instance().BTSetEngObjGlobalPosition(Id, type, pos);
}
void BattleDataMgr::BTSetEngObjLocalPosition(std::uint32_t Id, std::int32_t type, Vector3 pos) {
    EngBTObjMgr::Instance().BTSetEngObjLocalPosition(Id, type, pos);
}
void BattleDataMgr::BTSetEngObjGlobalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot) {
    EngBTObjMgr::Instance().BTSetEngObjGlobalRotEuler(Id, type, rot);
}
void BattleDataMgr::BTSetEngObjLocalRotEuler(std::uint32_t Id, std::int32_t type, Vector3 rot) {
    EngBTObjMgr::Instance().BTSetEngObjLocalRotEuler(Id, type, rot);
}
void BattleDataMgr::BTSetEngObjLocalScale(std::uint32_t Id, std::int32_t type, Vector3 scale) {
    EngBTObjMgr::Instance().BTSetEngObjLocalScale(Id, type, scale);
}
void BattleDataMgr::BTCreateNewEngObjById(std::uint32_t Id, std::int32_t type, std::uint32_t pNodeId,
                                          std::int32_t pNodeType, Vector3 localPos, Vector3 localRotEuler) {
    EngBTObjMgr::Instance().BTCreateNewEngObjById(Id, type, pNodeId, pNodeType, localPos, localRotEuler);
}
// Takes no type beside Id, unlike the other forwarders. The two ids in the middle are both
// unsigned, so swapping the path id and relId would still compile.
void BattleDataMgr::BTAttachEngObjWPath(std::uint32_t Id, std::uint32_t nodePathId, std::uint32_t relId,
                                        std::int32_t nodeType) {
    EngBTObjMgr::Instance().BTAttachEngObjWPath(Id, nodePathId, relId, nodeType);
}
void BattleDataMgr::BTSetEngObjectParent(std::uint32_t Id, std::int32_t type, std::uint32_t relId,
                                         std::int32_t nodeType) {
    EngBTObjMgr::Instance().BTSetEngObjectParent(Id, type, relId, nodeType);
}
// The map's entry goes in either case; isDestroy decides whether the game object is destroyed too
// or lives on in the scene.
void BattleDataMgr::BTDestroyEngObj(std::uint32_t Id, std::int32_t type, bool isDestroy) {
    EngBTObjMgr::Instance().RemoveGameObject(Id, type, isDestroy);
}

} // namespace zq
