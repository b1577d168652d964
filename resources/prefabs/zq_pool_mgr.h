#pragma once
#include "core/common/idle_expiry_pass.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"


namespace zq {

// Owns the six scene objects under which idle pooled objects wait out of sight.
class ZqPoolMgr {
public:
    static ZqPoolMgr& instance();
    static void ResetInstance();

    // Creates "Fx", "Sound", "Character", "ItemSlot", "UI" and "Prefab" under
    // transPoolParent (keeping world position; at the top level of the active
    // scene when it is null); "Character" is then set inactive.
    void Init(Transform* transPoolParent);

    Ref<Transform> transPoolFx, transPoolSound, transPoolCharacter, transPoolItem, transPoolUI, transPoolPrefab;
};

// Pools instances of object templates by name. This form pools nothing yet.
class ZqPrefabMgr : public IdleExpiryPass {
public:
    static constexpr float PREFAB_LIFT_TIME = 60.0f;
    static ZqPrefabMgr& Instance();
    static void ResetInstance();
};

} // namespace zq
