#pragma once

namespace zq {

// The process-state registry: every piece of process-wide state (the
// managers' single instances, the platform's own holders, hooks set by
// higher layers) registers how to forget itself here, and resetSingletons()
// forgets it all, the most recently registered first, so that the next use
// starts afresh. For tests and for a second host in one process. Call it on
// the main thread while no other thread uses the state.
void resetSingletons();

namespace detail {
// Adds one reset to the list resetSingletons() runs. Each holder adds its own,
// once, the first time it holds something.
void registerSingletonReset(void (*reset)());
} // namespace detail

} // namespace zq
