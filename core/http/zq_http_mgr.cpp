#include "core/http/zq_http_mgr.h"

namespace zq {

void ZqHttpMgr::awake() { SetInstance(this); }

} // namespace zq
