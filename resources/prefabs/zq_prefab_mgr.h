#pragma once
#include "core/common/idle_expiry_pass.h"
#include "core/common/zq_singleton.h"

namespace zq {

// Pools instances of object templates by name. This form pools nothing yet.
class ZqPrefabMgr : public IdleExpiryPass, public ZqSingleton<ZqPrefabMgr> {
public:
    static constexpr float PREFAB_LIFT_TIME = 60.0f;
};

} // namespace zq
