#pragma once
#include "core/lua/lua_module.h"
#include "platform/content/content_module.h"

#include <span>

namespace zq::app {

// The client's module tables (the shared rows of app/modules and its own):
// the binding modules its Lua host registers, in registration order, and
// the content modules applied before any scene.
std::span<const LuaModule> clientLuaModules();
std::span<const content::ContentModule> clientContentModules();

} // namespace zq::app
