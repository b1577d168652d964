#pragma once
#include "platform/base/delegate.h"
#include "platform/base/value.h"

#include <optional>
#include <vector>

namespace zq {

// The parameters handed to a sequence callback: an array of objects, or none.
using ZqSequenceParams = std::optional<std::vector<Value>>;
// What a sequence item calls when it is due.
using ZqSequenceCallback = Delegate<void(const ZqSequenceParams&)>;

// One timed step of a sequence.
struct ZqSequenceItem {
    // Seconds from the start of its cycle.
    float startTime = 0;
    ZqSequenceCallback callback;
    ZqSequenceParams callbackParams;
};

} // namespace zq
