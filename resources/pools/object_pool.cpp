/*
 * Logs a repeated release for ObjectPool, outside the template so that its header needs no logging
 * include.
 */
#include "resources/pools/object_pool.h"

#include "platform/base/log.h"

namespace zq::ZqFw::detail {

void reportDoubleRelease() {
    EngineLog::instance().error("Internal error. Trying to destroy object that is already released to pool.");
}

} // namespace zq::ZqFw::detail
