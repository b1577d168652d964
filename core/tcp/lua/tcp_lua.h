#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqTcpMgr for the scripts: ZqTcpMgr.instance and its members (Init,
// Cleanup, Destroy, ConnectServer, ReconnectServer, DisconnectServer,
// RegisterLuaMsgRouting, SendMsg, RegisterMsg, UnregisterMsg, Update; the
// fields TcpMsgLen, MacAddr, checkIpv6, netLatency), and MsgHandler(f). A
// plain Lua function fits wherever a MsgHandler is expected; handlers made
// from the same function are equal, so UnregisterMsg finds what RegisterMsg
// added.
void registerTcpLua(lua::LuaState& state);

} // namespace zq
