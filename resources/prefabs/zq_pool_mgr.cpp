#include "resources/prefabs/zq_pool_mgr.h"

#include "core/common/zq_singleton.h"
#include "platform/engine/game_object.h"

namespace zq {

ZqPoolMgr& ZqPoolMgr::instance() { return ZqSingleton<ZqPoolMgr>::Instance(); }
void ZqPoolMgr::ResetInstance() { ZqSingleton<ZqPoolMgr>::SetInstance(nullptr); }

void ZqPoolMgr::Init(Transform* transPoolParent) {
    auto make = [&](const char* name) {
        Transform& t = GameObject::create(name).transform();
        t.setParent(transPoolParent, true);
        return Ref<Transform>(t);
    };
    transPoolFx = make("Fx");
    transPoolSound = make("Sound");
    transPoolCharacter = make("Character");
    transPoolItem = make("ItemSlot");
    transPoolUI = make("UI");
    transPoolPrefab = make("Prefab");
    transPoolCharacter->gameObject().setActive(false);
}

ZqPrefabMgr& ZqPrefabMgr::Instance() { return ZqSingleton<ZqPrefabMgr>::Instance(); }
void ZqPrefabMgr::ResetInstance() { ZqSingleton<ZqPrefabMgr>::SetInstance(nullptr); }

} // namespace zq
