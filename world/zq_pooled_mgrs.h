#pragma once
#include <cstdint>

namespace zq {

// The effect manager, a plain single instance created on first use. This form
// pools nothing yet, so its idle-expiry pass has nothing to expire; the pass
// count lets callers see the cadence at which it is driven.
class ZqFxMgr {
public:
    static ZqFxMgr& Instance();
    static void ResetInstance();
    void FixedUpdate() { ++passes_; }
    std::int64_t expiryPasses() const { return passes_; }

private:
    std::int64_t passes_ = 0;
};

// The actor manager, a plain single instance created on first use; same form.
class ZqActorMgr {
public:
    static ZqActorMgr& instance();
    static void ResetInstance();
    void FixedUpdate() { ++passes_; }
    std::int64_t expiryPasses() const { return passes_; }

private:
    std::int64_t passes_ = 0;
};

} // namespace zq
