/*
 * Registers a Lua class whose two static functions hand the script's string to ZqFtDes and give
 * its result back to Lua.
 */
#include "resources/codec/lua/codec_lua.h"

#include "platform/lua/lua_bind.h"
#include "resources/codec/zq_ft_des.h"

namespace zq {

void registerCodecLua(lua::LuaState& state) {
    lua::ClassBuilder<ZqFtDes>(state, "ZqFtDes")
        .staticFunction("FtEncode", [](std::string_view s) { return ZqFtDes::FtEncode(s); })
        .staticFunction("FtDecode", [](std::string_view s) { return ZqFtDes::FtDecode(s); });
}

} // namespace zq
