#include "core/http/zq_http_mgr.h"

#include "core/common/component_instance.h"

namespace zq {

ZqHttpMgr* ZqHttpMgr::instance() { return ComponentInstance<ZqHttpMgr>::Get(); }
void ZqHttpMgr::setInstance(ZqHttpMgr* m) { ComponentInstance<ZqHttpMgr>::Set(m); }
void ZqHttpMgr::awake() { setInstance(this); }

} // namespace zq
