#pragma once
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <cstdint>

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

// Pools instances of object templates by name. This form pools nothing yet, so
// its idle-expiry pass has nothing to expire; the pass count shows the cadence.
class ZqPrefabMgr {
public:
    static constexpr float PREFAB_LIFT_TIME = 60.0f;
    static ZqPrefabMgr& Instance();
    static void ResetInstance();
    void FixedUpdate() { ++passes_; }
    std::int64_t expiryPasses() const { return passes_; }

private:
    std::int64_t passes_ = 0;
};

} // namespace zq
