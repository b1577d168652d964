/*
 * Creates the six parking objects under one parent and keeps a Ref to each; Recovery later moves
 * the objects of idle prefab records under the Prefab one.
 */
#include "resources/prefabs/zq_pool_mgr.h"

#include "platform/engine/game_object.h"

namespace zq {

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

} // namespace zq
