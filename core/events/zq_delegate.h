#pragma once
#include "platform/base/delegate.h"
#include "platform/base/value.h"

namespace zq {

// Holder of the two callback types shared across subsystems (for example the
// scene-unload callback). Has no state of its own.
class ZqDelegate {
public:
    using CommomVoidDelegateWithoutParam = Delegate<void()>;
    using CommomVoidDelegateWithParam = Delegate<void(const Value&)>;
};

} // namespace zq
