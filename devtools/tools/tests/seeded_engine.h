#pragma once
#include "platform/engine/engine.h"

#include <cstdint>

namespace zq::test {

// Engine options whose random source starts from the seed, so that a
// test's draws repeat.
inline EngineOptions seeded(std::uint32_t seed) {
    EngineOptions o;
    o.seed = seed;
    return o;
}

} // namespace zq::test
