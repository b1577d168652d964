/*
 * Drives the Lua binding of the TCP manager with script text, against a local game-server peer.
 * The fixture registers the event bus and the manager in a fresh Lua state. A test then runs
 * script chunks, pumps both singletons until a script expression holds, and compares what the
 * script sees with the C++ object behind it.
 */
#include "core/common/singleton_registry.h"
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "core/tcp/lua/tcp_lua.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/base/log.h"
#include "platform/lua/lua_state.h"
#include "tools/gameserver/game_server_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace zq {
namespace {

using namespace std::chrono_literals;

class TcpLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        registerEventsLua(*s);
        registerTcpLua(*s);
    }
    void TearDown() override {
        s.reset();
        resetSingletons();
    }
    // Wraps expr in tostring(), so numbers, booleans and nil come back as comparable text: a
    // netLatency of -1 reads "-1".
    std::string str(const char* expr) {
        auto r = s->doString(std::string("return tostring(") + expr + ")");
        return *r[0].asText();
    }
    // Frames as the entry component runs them, until the script's condition holds.
    bool pumpUntil(const char* condition) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            // A pass adds 0.02 s of game time but sleeps only 2 ms, so the tenth of a second
            // before a connection status is over after about five passes.
            ZqEventMgr::Instance().Update(0.02f);
            ZqTcpMgr::Instance().Update();
            if (str(condition) == "true") return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    LogCapture log;
    std::unique_ptr<lua::LuaState> s = std::make_unique<lua::LuaState>();
};

TEST_F(TcpLuaTest, AScriptConnectsSendsAndGetsTheAnswerAndAHeartbeat) {
    tools::GameServerOptions o;
    o.heartbeatMs = 50;
    tools::GameServerPeer peer(o);
    peer.start();
    // got and statuses are globals so that later chunks and the pump conditions can read them. The
    // true passed to string.find turns patterns off, so the JSON is matched as plain text.
    s->doString(R"(
        got = {} statuses = {}
        local tcp = ZqTcpMgr.instance
        tcp:RegisterLuaMsgRouting(function(text) got[#got + 1] = text end)
        ZqEventMgr.Instance:Register(ZqEventType.CORE_CONNECTION_STATUS, function(v) statuses[#statuses + 1] = v end)
        function hasText(pattern)
            for _, t in ipairs(got) do if string.find(t, pattern, 1, true) then return true end end
            return false
        end
    )");
    s->doString("ZqTcpMgr.instance:ConnectServer('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(pumpUntil("statuses[1] == 1"));
    s->doString(R"(
        ZqTcpMgr.instance:SendMsg("login", '{"cmd":"login","user":"lua"}')
        ZqTcpMgr.instance:SendMsg("ping", '{"cmd":"ping"}')
    )");
    ASSERT_TRUE(
        pumpUntil(R"(hasText('"cmd":"login"') and hasText('{"cmd":"heart_beat"}') and hasText('"ping"'))"));
    EXPECT_EQ(peer.received()[0], "{\"cmd\":\"login\",\"user\":\"lua\"}");
    EXPECT_NE(str("ZqTcpMgr.instance.netLatency"), "-1");
    s->doString("ZqTcpMgr.instance.netLatency = -1");
    EXPECT_EQ(ZqTcpMgr::Instance().netLatency(), -1);
    s->doString("ZqTcpMgr.instance:DisconnectServer()");
    EXPECT_EQ(str("#statuses"), "1");
}

TEST_F(TcpLuaTest, FieldsAndHandlersAsTheScriptsSeeThem) {
    // onBag is registered twice, once plain and once wrapped, and taken off once. The pcall
    // catches the error raised by assigning 6 to TcpMsgLen, which leaves ok false and the field at
    // 8.
    s->doString(R"(
        local tcp = ZqTcpMgr.Instance
        assert(tcp.TcpMsgLen == 4 and tcp.checkIpv6 == true and tcp.netLatency == -1)
        tcp.TcpMsgLen = 8
        tcp.checkIpv6 = false
        tcp.MacAddr = "02:00:00:00:00:01"
        local function onBag(text) end
        tcp:RegisterMsg("bag", onBag)
        tcp:RegisterMsg("bag", MsgHandler(onBag))
        tcp:UnregisterMsg("bag", onBag)
        tcp:ReconnectServer()  -- nothing to reconnect to
        ok, err = pcall(function() tcp.TcpMsgLen = 6 end)
    )");
    auto& m = ZqTcpMgr::Instance();
    EXPECT_EQ(m.TcpMsgLen, 8);
    EXPECT_FALSE(m.checkIpv6);
    EXPECT_EQ(m.MacAddr, "02:00:00:00:00:01");
    // Two registrations less one removal leave one, which works only if the plain function and its
    // wrapped form compare equal.
    EXPECT_EQ(m.RegisteredMsgHandlerCount("bag"), 1u);
    EXPECT_FALSE(m.hasClient());
    EXPECT_EQ(str("ok"), "false");
    s->doString("ZqTcpMgr.instance:Destroy()");
    EXPECT_EQ(m.RegisteredMsgHandlerCount("bag"), 0u);
}

} // namespace
} // namespace zq
