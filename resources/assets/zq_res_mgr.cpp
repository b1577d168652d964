#include "resources/assets/zq_res_mgr.h"

namespace zq {

void ZqResMgr::awake() { SetInstance(this); }

} // namespace zq
