#include "core/scheduler/zq_coroutine_manager.h"

namespace zq {

void ZqCoroutineManager::awake() { SetInstance(this); }

} // namespace zq
