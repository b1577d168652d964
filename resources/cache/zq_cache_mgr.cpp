#include "resources/cache/zq_cache_mgr.h"

namespace zq {

void ZqCacheMgr::awake() { SetInstance(this); }

} // namespace zq
