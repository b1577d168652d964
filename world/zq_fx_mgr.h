#pragma once
#include "core/common/idle_expiry_pass.h"
#include "core/common/zq_singleton.h"

namespace zq {

// The effect manager, a plain single instance created on first use. This form
// pools nothing yet.
class ZqFxMgr : public IdleExpiryPass, public ZqSingleton<ZqFxMgr> {};

} // namespace zq
