/*
 * Hands out increasing ids from an atomic counter starting at 1.
 */
#include "platform/base/delegate.h"

namespace zq::detail {

std::uintptr_t nextDelegateId() {
    static std::atomic<std::uintptr_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace zq::detail
