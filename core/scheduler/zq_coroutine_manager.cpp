#include "core/scheduler/zq_coroutine_manager.h"

#include "core/common/component_instance.h"

namespace zq {

ZqCoroutineManager* ZqCoroutineManager::Instance() { return ComponentInstance<ZqCoroutineManager>::Get(); }
void ZqCoroutineManager::awake() { ComponentInstance<ZqCoroutineManager>::Set(this); }

} // namespace zq
