#pragma once
#include "platform/base/delegate.h"

namespace zq {

// The host game's adapter to the chat library. This form only forwards the
// shut-down to the chat facade's exit operation, when a facade is attached.
class ParloCtrl {
public:
    using ExitHook = Delegate<void()>;
    static void Exit();
    static void SetFacadeExit(ExitHook hook);
};

} // namespace zq
