#include "resources/assets/zq_res_mgr.h"

#include "core/common/component_instance.h"

namespace zq {

ZqResMgr* ZqResMgr::Instance() { return ComponentInstance<ZqResMgr>::Get(); }
void ZqResMgr::awake() { ComponentInstance<ZqResMgr>::Set(this); }

} // namespace zq
