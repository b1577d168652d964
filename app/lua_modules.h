#pragma once
#include "core/lua/lua_module.h"

#include <span>

namespace zq::app {

// The binding modules the client's Lua host registers, in registration order.
std::span<const LuaModule> clientLuaModules();

} // namespace zq::app
