#pragma once
#include <cstdint>

namespace zq {

// The idle-expiry pass of a pool that holds nothing yet: it has nothing to
// expire, and counts its passes so callers can see the cadence that drives it.
class IdleExpiryPass {
public:
    void FixedUpdate() { ++passes_; }
    std::int64_t expiryPasses() const { return passes_; }

private:
    std::int64_t passes_ = 0;
};

} // namespace zq
