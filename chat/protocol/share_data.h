#pragma once
#include <mutex>

namespace zq::parlo {

// A client's request counter and the lock that guards it.
class ShareData {
public:
    int index = 0;
    std::mutex lock;
};

} // namespace zq::parlo
