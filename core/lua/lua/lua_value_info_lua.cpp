/*
 * Gives scripts the LuaValueInfo record: a constructor without arguments, and its fields under
 * their C++ names to read and write.
 */
#include "core/lua/lua/luahost_lua_classes.h"
#include "core/lua/lua_value_info.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindLuaValueInfo(lua::LuaState& state) {
    lua::ClassBuilder<LuaValueInfo>(state, "LuaValueInfo")
        .constructor<>()
        .field<&LuaValueInfo::name>("name")
        .field<&LuaValueInfo::valueType>("valueType")
        .field<&LuaValueInfo::valueStr>("valueStr")
        .field<&LuaValueInfo::isValue>("isValue");
}

} // namespace zq
