#pragma once
#include "core/common/idle_expiry_pass.h"

namespace zq {

// The effect manager, a plain single instance created on first use. This form
// pools nothing yet.
class ZqFxMgr : public IdleExpiryPass {
public:
    static ZqFxMgr& Instance();
    static void ResetInstance();
};

// The actor manager, a plain single instance created on first use; same form.
class ZqActorMgr : public IdleExpiryPass {
public:
    static ZqActorMgr& instance();
    static void ResetInstance();
};

} // namespace zq
