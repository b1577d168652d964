#include "platform/engine/lua/engine_lua.h"

#include "platform/engine/lua/lua_looper.h"

namespace zq {

void registerEngineLua(lua::LuaState&) { lua::useEngineObjectLifetimes(); }

} // namespace zq
