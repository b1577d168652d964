#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace zq {

// Owns the six scene objects under which idle pooled objects wait out of sight.
class ZqPoolMgr : public ZqSingleton<ZqPoolMgr> {
public:
    // Creates "Fx", "Sound", "Character", "ItemSlot", "UI" and "Prefab" under
    // transPoolParent (keeping world position; at the top level of the active
    // scene when it is null); "Character" is then set inactive.
    void Init(Transform* transPoolParent);

    Ref<Transform> transPoolFx, transPoolSound, transPoolCharacter, transPoolItem, transPoolUI,
        transPoolPrefab;
};

} // namespace zq
