#pragma once
#include <mutex>

namespace zq::parlo {

// The one re-entrant lock of the three chat stores (and the red-dot totals
// computed from them): held for every operation, also while events are sent,
// so the stores never see each other half-changed and no lock order exists
// between them.
class ChatDataLock {
public:
    static std::recursive_mutex& Mutex() {
        static std::recursive_mutex m;
        return m;
    }
};

using ChatDataGuard = std::lock_guard<std::recursive_mutex>;

} // namespace zq::parlo
