#pragma once
#include "platform/base/value.h"

namespace zq {

// An event kept by the bus until it is popped (sent with the object overload).
struct ZqCachedEvent {
    int eventType = 0;
    Value param;
};

} // namespace zq
