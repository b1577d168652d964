/*
 * Checks the Lua face of ZqFtDes against the C++ one. A token made in C++ is planted as a Lua
 * global, one script encodes and decodes on the main chunk and in a coroutine, and its five
 * results are compared with what C++ gives.
 */
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "resources/codec/lua/codec_lua.h"
#include "resources/codec/zq_ft_des.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace zq {
namespace {

// Tokens made by the scripts read back in C++ and the other way round, from
// the main chunk and from inside a coroutine.
TEST(CodecLuaTest, ScriptsMakeAndReadTextTokens) {
    lua::LuaState s;
    registerCodecLua(s);
    const std::string cpp = ZqFtDes::FtEncode("hello 世界");
    lua_pushlstring(s.L(), cpp.data(), cpp.size());
    lua_setglobal(s.L(), "cppToken");
    // Taken once the global is set, so the later comparison shows that the script run leaves the
    // stack height unchanged.
    const int top = lua_gettop(s.L());
    auto r = s.doString(R"(
        local token = ZqFtDes.FtEncode('hello 世界')
        local ok, inside, back = coroutine.resume(coroutine.create(function()
            local t = ZqFtDes.FtEncode('')
            return t, ZqFtDes.FtDecode(cppToken)
        end))
        assert(ok, inside)
        return token, ZqFtDes.FtDecode(token), inside, back, ZqFtDes.FtDecode(inside)
    )");
    EXPECT_EQ(lua_gettop(s.L()), top);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(*r[0].asText(), cpp) << "the same text gives the same token";
    EXPECT_EQ(*r[1].asText(), "hello 世界");
    // The empty text is encoded inside the coroutine and read back here in C++.
    EXPECT_EQ(ZqFtDes::FtDecode(*r[2].asText()), "");
    EXPECT_EQ(r[2].asText()->size(), 44u) << "32 bytes before Base64";
    EXPECT_EQ(*r[3].asText(), "hello 世界");
    EXPECT_EQ(*r[4].asText(), "");
    EXPECT_THROW(s.doString("ZqFtDes.FtDecode('not a token!')"), lua::LuaError);
}

} // namespace
} // namespace zq
