#pragma once

namespace zq {

// Forgets every single instance (ZqSingleton, ComponentInstance and the
// static state registered with detail::registerSingletonReset), the most
// recently registered first, so that the next use starts afresh. For tests
// and for a second host in one process. Call it on the main thread while no
// other thread uses the instances.
void resetSingletons();

namespace detail {
// Adds one reset to the list resetSingletons() runs. Each holder adds its own,
// once, the first time it holds something.
void registerSingletonReset(void (*reset)());
} // namespace detail

} // namespace zq
