#pragma once
#include "core/common/idle_expiry_pass.h"
#include "core/common/zq_singleton.h"

namespace zq {

// The actor manager, a plain single instance created on first use. This form
// pools nothing yet.
class ZqActorMgr : public IdleExpiryPass, public ZqSingleton<ZqActorMgr> {};

} // namespace zq
