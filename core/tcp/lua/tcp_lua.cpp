/*
 * Gives scripts the TCP manager: connecting, sending, message handlers, the update step and a few
 * settings as properties. Each bound method and property accessor goes through mgr(), which
 * ignores the object it is given and asks for the current instance; a new binding must do the
 * same, or it would act on whatever object the script still refers to. The instance is offered
 * under two spellings with the same getter, and neither has a setter, so scripts cannot replace
 * it.
 */
#include "core/tcp/lua/tcp_lua.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/lua/lua_bind.h"

namespace zq {

namespace {

// The instance may be replaced (tests, restarts); a script's old reference
// acts on the current one instead of a freed one.
ZqTcpMgr& mgr(ZqTcpMgr&) { return ZqTcpMgr::Instance(); }

} // namespace

void registerTcpLua(lua::LuaState& state) {
    using namespace lua;
    using M = ZqTcpMgr;
    using H = M::MsgHandler;
    // Handlers take one string. The type is bound ahead of the class because its routing, register
    // and unregister methods accept such a handler.
    bindDelegateType<void(const std::string&)>(state, "MsgHandler");

    ClassBuilder<M>(state, "ZqTcpMgr")
        .staticProperty("instance", []() -> M& { return M::Instance(); })
        .staticProperty("Instance", []() -> M& { return M::Instance(); })
        .method("Init", [](M& m) { mgr(m).Init(); })
        .method("Cleanup", [](M& m) { mgr(m).Cleanup(); })
        .method("Destroy", [](M& m) { mgr(m).Destroy(); })
        .method("ConnectServer",
                [](M& m, const std::string& host, std::int32_t port) { mgr(m).ConnectServer(host, port); })
        .method("ReconnectServer", [](M& m) { mgr(m).ReconnectServer(); })
        .method("DisconnectServer", [](M& m) { mgr(m).DisconnectServer(); })
        .method("RegisterLuaMsgRouting", [](M& m, H h) { mgr(m).RegisterLuaMsgRouting(std::move(h)); })
        .method("SendMsg", [](M& m, const std::string& name,
                              const std::string& content) { mgr(m).SendMsg(name, content); })
        .method("RegisterMsg",
                [](M& m, const std::string& name, H h) { mgr(m).RegisterMsg(name, std::move(h)); })
        .method("UnregisterMsg", [](M& m, const std::string& name, H h) { mgr(m).UnregisterMsg(name, h); })
        .method("Update", [](M& m) { mgr(m).Update(); })
        .property(
            "TcpMsgLen", [](M& m) { return mgr(m).TcpMsgLen; },
            [](M& m, std::int32_t v) {
                // Thrown before the assignment, so a value such as 6 gives the script an error and
                // leaves the current length as it was.
                if (v != 4 && v != 8) throw LuaArgError("TcpMsgLen must be 4 or 8");
                mgr(m).TcpMsgLen = v;
            })
        .property(
            "MacAddr", [](M& m) { return mgr(m).MacAddr; },
            [](M& m, const std::string& v) { mgr(m).MacAddr = v; })
        .property(
            "checkIpv6", [](M& m) { return mgr(m).checkIpv6; }, [](M& m, bool v) { mgr(m).checkIpv6 = v; })
        .property(
            "netLatency", [](M& m) { return mgr(m).netLatency(); },
            [](M& m, std::int32_t v) { mgr(m).setNetLatency(v); });
}

} // namespace zq
