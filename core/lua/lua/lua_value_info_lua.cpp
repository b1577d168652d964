#include "core/lua/lua/luahost_lua_classes.h"
#include "core/lua/lua_value_info.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindLuaValueInfo(lua::LuaState& state) {
    lua::ClassBuilder<LuaValueInfo>(state, "LuaValueInfo")
        .constructor<>()
        .field("name", &LuaValueInfo::name)
        .field("valueType", &LuaValueInfo::valueType)
        .field("valueStr", &LuaValueInfo::valueStr)
        .field("isValue", &LuaValueInfo::isValue);
}

} // namespace zq
