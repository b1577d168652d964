/*
 * Writes a fixed separator line to the log on start.
 */
#include "world/scene/zq_test001.h"

#include "platform/base/log.h"

namespace zq {

void ZqTest001::start() { EngineLog::instance().info(kLine); }

} // namespace zq
