#pragma once
// The window records' callbacks as the scripts hand them (a Lua function, a
// handler object or nil) and as the window framework keeps them.
#include "platform/base/delegate.h"
#include "ui/zq_ui_instance.h"

#include <string>

namespace zq::ui_lua {

using PathFn = Delegate<void(std::string)>;
using DoneFn = Delegate<void(ZqUIInstancePtr)>;

inline ZqUIInstance::PathCallback path(PathFn f) {
    if (!f) return nullptr;
    return [f](const std::string& p) { f(p); };
}

inline ZqUIInstance::LoadDone done(DoneFn f) {
    if (!f) return nullptr;
    return [f](const ZqUIInstancePtr& r) { f(r); };
}

} // namespace zq::ui_lua
