#pragma once
#include "core/lua/lua_module.h"

#include <span>

namespace zq::app {

// The preview client's binding modules: the client's rows without the
// game-server connection ("tcp"), which the preview does not have, and the
// preview's own row ("preview").
std::span<const LuaModule> previewLuaModules();

} // namespace zq::app
