/*
 * Checks the record's binding from the script side: Lua creates and fills a record, and C++
 * compares the values it returns.
 */
#include "core/lua/lua/luahost_lua.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(LuaHostTest, LuaValueInfoIsBound) {
    lua::LuaState state;
    registerLuahostLua(state);
    auto r = state.doString(R"(
        local v = LuaValueInfo()
        v.name, v.valueType, v.valueStr, v.isValue = "hp", "int", "10", true
        return v.name, v.valueType, v.valueStr, v.isValue, LuaValueInfo.New().isValue
    )");
    EXPECT_EQ(r[0], Value("hp"));
    EXPECT_EQ(r[1], Value("int"));
    EXPECT_EQ(r[2], Value("10"));
    EXPECT_TRUE(r[3].asFlag());
    // This value comes from a second record made with New(), so it shows the default, not the true
    // set on v.
    EXPECT_FALSE(r[4].asFlag());
}

} // namespace
} // namespace zq
