#include "core/config/zq_cfg_mgr.h"

#include <atomic>

namespace zq {

namespace {
std::atomic<bool> g_initialised{false};
}

void ZqCfgMgr::Init() { g_initialised = true; }
bool ZqCfgMgr::IsInitialised() { return g_initialised; }

} // namespace zq
