#include "app/lua_modules.h"

#include "core/events/lua/events_lua.h"
#include "core/lua/lua/luahost_lua.h"
#include "core/main/lua/main_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "resources/files/lua/files_lua.h"
#include "sdk/lua/sdk_lua.h"

namespace zq::app {

namespace {

// One row per library's Lua face; a library that grows bindings adds its row
// here (and its zq_<lib>_lua target to zq_app). Lower layers first.
constexpr LuaModule kClientLuaModules[] = {
    {"engine", &registerEngineLua},
    {"files", &registerFilesLua},
    {"sdk", &registerSdkLua},
    {"events", &registerEventsLua},
    {"luahost", &registerLuahostLua},
    {"main", &registerMainLua},
};

} // namespace

std::span<const LuaModule> clientLuaModules() { return kClientLuaModules; }

} // namespace zq::app
