/*
 * Drives the bus from both sides of its Lua binding: scripts register and send while C++ listens,
 * and the other way round. Lua handlers report through the global note, C++ handlers append to a
 * vector, and both are compared as text. The fixture gives each test reset singletons and a new
 * Lua state, and timer tests step the bus by calling Update themselves.
 */
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

class EventsLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        ZqEventMgr::Instance().SetFrameTimeSource([] { return 0.1f; });
        registerEventsLua(s);
        // note counts its arguments with select('#', ...) and runs each through tostring, so a nil
        // argument still leaves the word nil in the line instead of cutting it short.
        s.doString("log = {} function note(...) local t = {} for i = 1, select('#', ...) do t[i] = "
                   "tostring(select(i, ...)) end log[#log + 1] = table.concat(t, ' ') end");
    }
    // Runs while s is still open, since the fixture's members are destroyed only after TearDown.
    void TearDown() override { resetSingletons(); }
    // Empties the Lua table as it reads it, so each check sees just what was noted since the last
    // call; nothing noted gives "".
    std::string log() {
        auto r = s.doString("local out = table.concat(log, ',') log = {} return out");
        return *r[0].asText();
    }
    lua::LuaState s;
};

TEST_F(EventsLuaTest, ALuaHandlerRegisteredAndUnregisteredByTheSameFunction) {
    // The bare function and its EventLuaHandler wrapper are equal handlers, so this is one handler
    // registered twice and the send below reaches it twice.
    s.doString(R"(
        function onStatus(v) note("status", v) end
        local bus = ZqEventMgr.Instance
        bus:Register(ZqEventType.CORE_CONNECTION_STATUS, onStatus)
        bus:Register(ZqEventType.CORE_CONNECTION_STATUS, EventLuaHandler(onStatus))
    )");
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_CONNECTION_STATUS, 5002);
    EXPECT_EQ(log(), "status 5002,status 5002");
    // Each call takes off one registration, and either form finds it. 1004 is the value of
    // CORE_CONNECTION_STATUS.
    s.doString(R"(
        local bus = ZqEventMgr.Instance
        bus:Unregister(1004, EventLuaHandler(onStatus))
        bus:Unregister(1004, onStatus)
    )");
    EXPECT_FALSE(ZqEventMgr::Instance().HasHandlers(1004));
    ZqEventMgr::Instance().SendEvent(1004, 1);
    EXPECT_EQ(log(), "");
}

TEST_F(EventsLuaTest, EventsCrossBothWays) {
    std::vector<std::string> got;
    auto& bus = ZqEventMgr::Instance();
    bus.Register(7001,
                 EventFloatHandler::from([&](float f) { got.push_back("float " + std::to_string(f)); }));
    bus.Register(7001,
                 EventIntHandler::from([&](std::int32_t i) { got.push_back("int " + std::to_string(i)); }));
    bus.Register(7002,
                 EventObjectHandler::from([&](const Value& v) { got.push_back("object " + v.toString()); }));
    bus.Register(7003, EventNoneHandler::from([&] { got.push_back("none"); }));
    // A Lua number goes out as a float: the float handler gets 2.9, then the int handler the
    // truncated 2. The string and the boolean take the object send.
    s.doString(R"(
        local bus = ZqEventMgr.Instance
        bus:SendEvent(7001, 2.9)
        bus:SendEvent(7002, "hello")
        bus:SendEvent(7002, true)
        bus:SendEvent(7003)
    )");
    EXPECT_EQ(got,
              (std::vector<std::string>{"float 2.900000", "int 2", "object hello", "object true", "none"}));

    // C++ values reach a Lua handler as Lua values.
    s.doString("ZqEventMgr.Instance:Register(7004, function(v) note(type(v), v) end)");
    bus.SendEvent(7004);
    bus.SendEvent(7004, 3);
    bus.SendEvent(7004, 1.5f);
    bus.SendEvent(7004, Value(false));
    bus.SendEvent(7004, Value("text"));
    EXPECT_EQ(log(), "nil nil,number 3,number 1.5,boolean false,string text");
}

TEST_F(EventsLuaTest, TimerEventsFromTheScripts) {
    std::vector<std::string> got;
    auto& bus = ZqEventMgr::Instance();
    bus.Register(7101,
                 EventIntHandler::from([&](std::int32_t i) { got.push_back("int " + std::to_string(i)); }));
    bus.Register(7101,
                 EventFloatHandler::from([&](float f) { got.push_back("float " + std::to_string(f)); }));
    // Only 7101 has registered handlers. The posts for 7102 to 7104 carry their own, and the
    // EventNoneHandler one has no value, so its delay follows the handler directly.
    s.doString(R"(
        local bus = ZqEventMgr.Instance
        bus:Register(7101, function(v) note("lua", v) end)
        bus:SendTimerEvent(7101, 4, 0, 2)          -- the int post
        bus:SendTimerHandlerEventLua(7102, function(v) note("own", v) end, "p", 0, 1)
        bus:SendTimerHandlerEvent(7103, EventIntHandler(function(i) note("int handler", i) end), 9, 0, 1)
        bus:SendTimerHandlerEvent(7104, EventNoneHandler(function() note("none handler") end), 0, 1)
    )");
    bus.Update();
    EXPECT_EQ(got, (std::vector<std::string>{"int 4"})) << "a timer event calls one typed kind";
    EXPECT_EQ(log(), "lua 4,own p,int handler 9,none handler");
    // Only the post for 7101 asked for two firings, so this Update adds a second entry and the
    // next adds nothing.
    bus.Update();
    EXPECT_EQ(got.size(), 2u);
    bus.Update();
    EXPECT_EQ(got.size(), 2u) << "two firings only";
}

TEST_F(EventsLuaTest, CachedEventsAndTheIdTable) {
    s.doString(R"(
        local bus = ZqEventMgr.Instance
        bus:Register(7201, function(v) note("a", v) end)
        bus:Register(7202, function(v) note("b", v) end)
        bus:PushCachedEvent(7201, 1)
        bus:PushCachedEvent(7202, 2)
        bus:PopSingleCachedEvent()
        bus:PopAllCachedEvent()
    )");
    EXPECT_EQ(log(), "b 2,a 1");
    auto r = s.doString(
        "return ZqEventType.CORE_CONNECTION_STATUS, ZqEventType.APPLICATION_FOCUS, ZqDelegate() ~= nil");
    EXPECT_EQ(r[0].asInteger(), 1004);
    EXPECT_EQ(r[1].asInteger(), 4701);
    EXPECT_TRUE(r[2].asFlag());
}

TEST_F(EventsLuaTest, ErrorsCrossTheBusWithoutEndingTheProcess) {
    s.doString(
        "ZqEventMgr.Instance:Register(7301, function(v) error('lua handler failed ' .. tostring(v)) end)");
    // The script's error has to leave SendEvent as a LuaError with its message kept. Without a
    // throw, FAIL returns from the test at once.
    try {
        ZqEventMgr::Instance().SendEvent(7301, Value("x"));
        FAIL() << "an immediate send is not guarded";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("lua handler failed x"), std::string::npos);
    }
    ZqEventMgr::Instance().Register(
        7302, EventNoneHandler::from([] { throw std::runtime_error("cpp handler failed"); }));
    // In the other direction the C++ exception becomes a Lua error, so pcall returns false and the
    // message.
    auto r = s.doString("return pcall(function() ZqEventMgr.Instance:SendEvent(7302) end)");
    EXPECT_FALSE(r[0].asFlag());
    EXPECT_NE(r[1].toString().find("cpp handler failed"), std::string::npos) << r[1].toString();
    auto bad = s.doString("return pcall(function() ZqEventMgr.Instance:Register('x', print) end)");
    EXPECT_FALSE(bad[0].asFlag());
    // After a Destroy the scripts' old reference acts on the new bus, never a freed one.
    s.doString(
        "old = ZqEventMgr.Instance ZqEventMgr.Destroy() old:Register(7303, function() note('new bus') end)");
    ZqEventMgr::Instance().SendEvent(7303);
    EXPECT_EQ(log(), "new bus");
    // Destroy through the instance as well as through the class.
    for (const char* destroy : {"ZqEventMgr.Instance:Destroy()", "ZqEventMgr.Destroy()"}) {
        // A handler must be there before each Destroy, or the check after it would pass without
        // anything being destroyed.
        ZqEventMgr::Instance().Register(7304, EventNoneHandler::from([] {}));
        s.doString(destroy);
        EXPECT_FALSE(ZqEventMgr::Instance().HasHandlers(7304)) << destroy << ": a new, empty bus";
    }
}

TEST_F(EventsLuaTest, ANumberTimerPostIsTheIntPost) {
    std::vector<std::string> got;
    auto& bus = ZqEventMgr::Instance();
    bus.Register(7501,
                 EventIntHandler::from([&](std::int32_t i) { got.push_back("int " + std::to_string(i)); }));
    bus.Register(7501,
                 EventObjectHandler::from([&](const Value& v) { got.push_back("object " + v.toString()); }));
    struct Case {
        const char* value;
        const char* want;
    };
    // Numbers are cut toward zero, so -4.7 arrives as -4 and not -5. The string '4' is not
    // converted to a number and goes to the object handler.
    for (const Case& c : std::initializer_list<Case>{
             {"4.7", "int 4"}, {"-4.7", "int -4"}, {"'4'", "object 4"}, {"true", "object true"}}) {
        got.clear();
        s.doString(std::string("ZqEventMgr.Instance:SendTimerEvent(7501, ") + c.value + ", 0, 1)");
        bus.Update();
        EXPECT_EQ(got, (std::vector<std::string>{c.want})) << c.value;
    }
}

TEST_F(EventsLuaTest, HandlersFromAClosedStateAreInert) {
    LogCapture capture;
    {
        // other closes at the end of this block while the bus still holds its handler. The send
        // afterwards must log that instead of running the function.
        lua::LuaState other;
        registerEventsLua(other);
        other.doString("ZqEventMgr.Instance:Register(7401, function() end)");
    }
    ZqEventMgr::Instance().SendEvent(7401, 1);
    EXPECT_TRUE(capture.contains("its Lua state is closed"));
}

} // namespace
} // namespace zq
