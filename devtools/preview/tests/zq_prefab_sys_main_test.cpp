/*
 * Runs the preview's entry component inside a Lua host fixture and checks its start, its frames,
 * the life of a content update and the Lua commands, for both entry types in turn. build() sets up
 * the scene and steps the first frame; later frames come from engine.step(), and results are read
 * from the singletons, the log and `events`, where the scripts' event 9900 arrives. The pairing
 * settings must be in place before build(), because the start opens the transport. A second
 * fixture starts the game's own host for contrast.
 */
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_lua.h"
#include "devtools/preview/zq_prefab_sys_main.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/net/udp_socket.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/fx/zq_fx_mgr.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace zq {
namespace {

// Only the event bindings are registered, which is what the test scripts need to reach ZqEventMgr.
constexpr LuaModule kModules[] = {{"events", &registerEventsLua}};

// The preview scripts' side as the Parts describe it: their own event table
// and sender; notices and the focus reach the test through event 9900.
constexpr const char* kStartScript = R"(
EVENT = {PREFAB_DATANOTICE = "notice"}
MUtil = {}
function MUtil.SendEvent(id, value) ZqEventMgr.Instance:SendEvent(9900, id .. " " .. tostring(value)) end
ZqEventMgr.Instance:SendEvent(9900, "start " .. tostring(package.preload["socket.core"] ~= nil))
local ok, socket = pcall(require, "socket.core")
local mime = require("mime.core")
ZqEventMgr.Instance:SendEvent(9900, "socket " .. tostring(ok and socket.gettime ~= nil) .. " mime " .. tostring(mime.b64 ~= nil))
)";

// The entry type is a parameter, so one set of tests covers the preview entry and the battle
// editor's.
template <class Entry>
class EntryTest : public test_support::LuaHostFixture {
protected:
    EntryTest() : LuaHostFixture("preview-entry", kModules) {}

    // The start script is written before the entry is added, because the step at the end runs the
    // start, which loads it. The module list is also put on the object before the start adds the
    // Lua host there.
    Entry& build() {
        engine.scenes().createScene("prefab_sys");
        script(package(), "Lua/PrefabSysBattleMain.lua", kStartScript);
        main = &GameObject::create("main");
        GameObject::create("ui_root", &main->transform());
        GameObject::create("pool", &main->transform());
        main->addComponent<LuaModuleList>(modules);
        Entry& e = main->addComponent<Entry>();
        // This step runs both the start and the first update, so the frame count is 1 on return.
        engine.step(0.1);
        return e;
    }
    LogCapture log;
};

using Entries = ::testing::Types<ZqPrefabSysMain, ZqBattleEditSysMain>;
// Each test below runs once per listed type.
TYPED_TEST_SUITE(EntryTest, Entries);

TYPED_TEST(EntryTest, StartsTheClientsManagersWithThePreviewsOwnAndRunsItsStartScript) {
    // The base class depends on the type parameter, so its members need `this->` here and below,
    // and getComponent needs the word `template`.
    auto& entry = this->build();
    EXPECT_TRUE(this->log.contains("loading end and start game"));
    EXPECT_EQ(LuaManager::Instance(), this->main->template getComponent<ZqPrefabSysLua>())
        << "the preview host is the current Lua host";
    EXPECT_TRUE(entry.registered());
    EXPECT_FALSE(PrefabSysUdpClient::Instance().transportOpen()) << "no token set: no socket";
    // The first line is sent before any require and shows that the preload entry is already there;
    // the second shows that both modules really load.
    EXPECT_EQ(this->events, (std::vector<std::string>{"start true", "socket true mime true"}))
        << "the socket modules are preloaded for the preview scripts";
    std::vector<std::string> steps;
    for (const auto& s : entry.steps()) steps.push_back(s.name);
    // Only the last two steps are checked, counted from the end, so the test does not depend on
    // how many client steps come before them.
    EXPECT_EQ(steps.back(), "RegistEvent");
    EXPECT_EQ(steps[steps.size() - 2], "ZqPrefabSysMsgController");
}

TYPED_TEST(EntryTest, PoolExpiryRunsOnTheFirstFrameAndThenEveryFifth) {
    this->build(); // frame 1
    struct Case {
        int frame;
        std::int64_t passes;
    };
    // The expected count is (frame - 1) / 5 + 1 in whole numbers: frame 5 gives 1, frame 6 gives
    // 2, frame 16 gives 4. Frames must rise from case to case, since the loop can only step
    // forward.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}, Case{16, 4}}) {
        while (this->engine.time().frameCount() < c.frame) this->engine.step(0.1);
        EXPECT_EQ(ZqFxMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
        EXPECT_EQ(ZqActorMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
        EXPECT_EQ(ZqPrefabMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
    }
}

// The platform's focus call goes out on the bus with its flag as the value, once per call and in
// the same order.
TYPED_TEST(EntryTest, FocusIsSentAs4701WithTheFlag) {
    this->build();
    std::vector<Value> got;
    ZqEventMgr::Instance().Register(ZqEventType::APPLICATION_FOCUS,
                                    EventObjectHandler::from([&](const Value& v) { got.push_back(v); }));
    this->engine.sendApplicationFocus(true);
    this->engine.sendApplicationFocus(false);
    EXPECT_EQ(got, (std::vector<Value>{Value(true), Value(false)}));
}

TYPED_TEST(EntryTest, OneUpdateAtATimeAnd9002DestroysItAtTheFramesEnd) {
    auto& entry = this->build();
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::PREFAB_CLIENTREADY); // 9004: the entry does nothing
    EXPECT_EQ(entry.prefabUpdateMgr(), nullptr);
    bus.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_START);
    ZqPrefabSysUpdateMgr* first = entry.prefabUpdateMgr();
    ASSERT_NE(first, nullptr);
    // Unlike 9002, a second 9001 acts at once: the old controller is gone before SendEvent
    // returns, with no frame step between.
    bus.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_START);
    ZqPrefabSysUpdateMgr* second = entry.prefabUpdateMgr();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Counts the components on the object itself, so a controller left behind would be found even
    // if the entry no longer referred to it.
    auto count = [&] {
        std::size_t n = 0;
        // The comparison adds 1 for a component of the wanted type and 0 for another.
        for (std::size_t i = 0; i < this->main->componentCount(); ++i)
            n += dynamic_cast<ZqPrefabSysUpdateMgr*>(&this->main->componentAt(i)) != nullptr;
        return n;
    };
    EXPECT_EQ(count(), 1u) << "9001 while one runs destroys it first";
    EXPECT_EQ(ZqPrefabSysUpdateMgr::Instance.get(), second);

    // 9002 and 9004 as the chain sends them: the controller goes at the frame's end.
    int ready = 0;
    // A second handler beside the entry's empty one, to show that 9004 is still delivered while
    // the controller waits for its destruction.
    bus.Register(ZqEventType::PREFAB_CLIENTREADY, EventNoneHandler::from([&] { ++ready; }));
    bus.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_END);
    EXPECT_EQ(entry.prefabUpdateMgr(), second) << "still there until the frame ends";
    bus.SendEvent(ZqEventType::PREFAB_CLIENTREADY);
    EXPECT_EQ(ready, 1);
    this->engine.step(0.1);
    EXPECT_EQ(entry.prefabUpdateMgr(), nullptr);
    EXPECT_EQ(ZqPrefabSysUpdateMgr::Instance.get(), nullptr) << "Instance reads none once destroyed";
    EXPECT_EQ(count(), 0u);
    // Clears the controller's static state, so the run for the next entry type starts fresh.
    ZqPrefabSysUpdateMgr::ResetForTests();
}

TYPED_TEST(EntryTest, SnippetsRunInTheHostsStateAndFailuresAreOneLine) {
    this->build();
    // Drops the two lines the start script sent, leaving only the notices.
    this->events.clear();
    auto& channel = PrefabSysUdpClient::Instance();
    // The commands go straight into the channel's queue, past socket and token, so no pairing is
    // needed. They are a result, no result, a runtime error, a syntax error and a last result that
    // shows the queue is still served.
    for (const char* code : {"return 5", "local x = 1", "error('boom')", "this is not lua", "return 6"})
        channel.allmsgq.push_back(nlohmann::json{{"cmd", 4}, {"code", code}});
    // Cleared so that the two errors counted below can only come from the snippets.
    this->log.clear();
    this->engine.step(0.1);
    EXPECT_EQ(this->events, std::vector<std::string>{"notice 5"}) << "one command a frame";
    this->engine.step(0.1);
    // A snippet that returns nothing still sends its notice, with nil as the value.
    EXPECT_EQ(this->events, (std::vector<std::string>{"notice 5", "notice nil"}));
    this->engine.step(0.1);
    this->engine.step(0.1);
    this->engine.step(0.1);
    EXPECT_EQ(this->events, (std::vector<std::string>{"notice 5", "notice nil", "notice 6"}))
        << "the client goes on after a failing snippet";
    auto errors = this->log.texts(LogLevel::Error);
    // The runtime error comes first and the syntax error second; both are reported through the
    // same log line.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ZqPrefabSysMsgController: the Lua snippet failed: "), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[1].find("the Lua snippet failed"), std::string::npos);
}

// The tool's commands over a real socket on loopback: the entry opens the
// transport when paired, its frames run what arrives, and its end closes it.
TYPED_TEST(EntryTest, PairedCommandsArriveOverLoopbackAndTheEntrysEndClosesTheTransport) {
    PreviewSettings paired;
    paired.pairingToken = "an-entry-test-pairing-token";
    // Port 0 lets the system choose a free port, which transportPort() then tells.
    paired.listenPort = 0;
    PreviewSettings::SetCurrent(paired);
    auto& entry = this->build();
    auto& channel = PrefabSysUdpClient::Instance();
    ASSERT_TRUE(channel.transportOpen());
    this->events.clear();
    UdpSocket tool;
    auto send = [&](const nlohmann::json& j) {
        // The text is kept in a local because SendTo gets only a pointer and a size into it.
        const std::string bytes = j.dump();
        ASSERT_TRUE(tool.SendTo("127.0.0.1", channel.transportPort(),
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    };
    send({{"cmd", 4}, {"code", "return 7"}, {"token", "not-the-entry-test-token"}});
    send({{"cmd", 4}, {"code", "return 5"}, {"token", paired.pairingToken}});
    // Waits for both outcomes, the notice and the refusal, since UDP promises neither order nor
    // time of arrival.
    const auto arrived = [&] {
        return !this->events.empty() && this->log.contains("refused a command from 127.0.0.1:");
    };
    // Gives up after 400 rounds of 5 ms, about two seconds, so a lost datagram fails the test
    // instead of hanging it.
    for (int i = 0; i < 400 && !arrived(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        this->engine.step(0.1);
    }
    EXPECT_EQ(this->events, std::vector<std::string>{"notice 5"}) << "the wrong token's command did nothing";
    EXPECT_TRUE(this->log.contains("refused a command from 127.0.0.1:"));
    EXPECT_TRUE(this->log.contains("wrong token"));
    // Destroying the entry runs its onDestroy(), which disposes the channel; the channel itself is
    // a singleton and can still be asked afterwards.
    destroyImmediate(entry);
    EXPECT_FALSE(channel.transportOpen());
    channel.Dispose(); // a second release does nothing
    EXPECT_FALSE(channel.transportOpen());
}

// The game's own host preloads no socket module.
class GameHostTest : public test_support::LuaHostFixture {
protected:
    GameHostTest() : LuaHostFixture("game-host", kModules) {}
};

TEST_F(GameHostTest, TheGamesHostHasNoSocketModules) {
    // pcall turns a failed require into false, so the script reaches its SendEvent and reports
    // both results.
    script(package(), "Lua/Main.lua", R"(
        local ok = pcall(require, "socket.core")
        local okMime = pcall(require, "mime.core")
        ZqEventMgr.Instance:SendEvent(9900, tostring(ok) .. " " .. tostring(okMime))
    )");
    startHost();
    EXPECT_EQ(events, std::vector<std::string>{"false false"});
}

} // namespace
} // namespace zq
