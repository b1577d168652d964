#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqFtDes for the scripts: FtEncode(text) -> token, FtDecode(token) -> text
// (a token that is not Base64 or not whole blocks is a Lua error).
void registerCodecLua(lua::LuaState& state);

} // namespace zq
