#include "resources/cache/zq_cache_mgr.h"

#include "core/common/component_instance.h"

namespace zq {

ZqCacheMgr* ZqCacheMgr::instance() { return ComponentInstance<ZqCacheMgr>::Get(); }
void ZqCacheMgr::awake() { ComponentInstance<ZqCacheMgr>::Set(this); }

} // namespace zq
