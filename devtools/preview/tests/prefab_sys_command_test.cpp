/*
 * Tests the command channel without a network: commands go straight into allmsgq or SendMsg, or
 * reach the controller as events. The tests then look at what the handlers received, what the data
 * store holds and which error lines were logged. The singletons are shared state, so the fixture
 * resets them around each test.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_msg_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using nlohmann::json;

class PrefabSysCommandTest : public ::testing::Test {
protected:
    // Reset on both sides of a test: several handlers capture locals of the test body by reference
    // and must not be left registered for the next one. The log and engine members are built
    // before SetUp and destroyed after TearDown, so both exist during the resets.
    void SetUp() override { resetSingletons(); }
    void TearDown() override { resetSingletons(); }
    LogCapture log;
    Engine engine;
};

Value boxed(json j) { return Value::box(std::make_shared<json>(std::move(j))); }

TEST_F(PrefabSysCommandTest, TheDataStoreReadsNoneForACodeNeverWritten) {
    auto& data = ZqPrefabSysData::Instance();
    EXPECT_FALSE(data.Get(1002));
    EXPECT_FALSE(data.GetText(1001));
    data.Set(1002, "1");
    data.Set(1002, "2");
    EXPECT_EQ(data.GetText(1002), "2") << "a later write replaces";
    // The numeric code shows up as a text key, and the second write leaves a single entry.
    EXPECT_EQ(data.AllData, json({{"1002", "2"}}));
}

TEST_F(PrefabSysCommandTest, HandlersAreCalledInTheirOrderAndRemovedOnceEach) {
    auto& channel = PrefabSysUdpClient::Instance();
    std::vector<std::string> calls;
    struct Sink {
        std::vector<std::string>* calls;
        // Records the payload too, so the expected texts show which message each call carried, not
        // just that a call took place.
        void a(const Value& v) { calls->push_back("a" + v.unbox<json>()->dump()); }
        void b(const Value&) { calls->push_back("b"); }
    } sink{&calls};
    auto a = PrefabSysUdpClient::Callback::of(&sink, &Sink::a);
    auto b = PrefabSysUdpClient::Callback::of(&sink, &Sink::b);
    channel.RegistMsg(7, a);
    channel.RegistMsg(7, b);
    channel.RegistMsg(7, a); // twice: called twice
    channel.SendMsg(7, json{{"cmd", 7}});
    EXPECT_EQ(calls, (std::vector<std::string>{"a{\"cmd\":7}", "b", "a{\"cmd\":7}"}));
    calls.clear();
    // A delegate built anew from the same object and method equals the registered one, so callers
    // need not keep the original. Only the first a goes: a, b, a becomes b, a, which the next send
    // shows.
    channel.UnregistMsg(7, PrefabSysUdpClient::Callback::of(&sink, &Sink::a));
    channel.SendMsg(7, json::object());
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a{}"}));
    channel.UnregistMsg(7, a);
    channel.UnregistMsg(7, b);
    EXPECT_EQ(channel.allMsg.count(7), 0u) << "the entry goes with its last handler";
    channel.SendMsg(7, json::object()); // no entry: nothing
}

TEST_F(PrefabSysCommandTest, CommandCodesAreDecimalIntegersOnly) {
    struct Case {
        json command;
        std::optional<std::int32_t> code;
    };
    // Text must be a number to its very end, so "3.5" and "3x" fail although both begin with a
    // valid 3. The array and the object with only "code" have no "cmd" to read, and the last
    // number does not fit 32 bits.
    for (const Case& c :
         {Case{json{{"cmd", 3}}, 3}, Case{json{{"cmd", "4"}}, 4}, Case{json{{"cmd", "-2"}}, -2},
          Case{json{{"cmd", "3.5"}}, std::nullopt}, Case{json{{"cmd", 3.5}}, std::nullopt},
          Case{json{{"cmd", "3x"}}, std::nullopt}, Case{json{{"cmd", ""}}, std::nullopt},
          Case{json{{"cmd", nullptr}}, std::nullopt}, Case{json{{"code", 3}}, std::nullopt},
          Case{json::array({3}), std::nullopt}, Case{json{{"cmd", 4294967299LL}}, std::nullopt}})
        EXPECT_EQ(PrefabSysUdpClient::CommandCode(c.command), c.code) << c.command.dump();
}

TEST_F(PrefabSysCommandTest, OneCommandAFrameOldestFirstAndCodesWithoutHandlerDropped) {
    auto& channel = PrefabSysUdpClient::Instance();
    std::vector<std::string> got;
    // Only code 3 gets a handler; the other codes queued below are there to be dropped.
    channel.RegistMsg(3, PrefabSysUdpClient::Callback::from(
                             [&](const Value& v) { got.push_back(v.unbox<json>()->at("catalog")); }));
    for (const char* v : {"1", "2"}) channel.allmsgq.push_back(json{{"cmd", 3}, {"catalog", v}});
    channel.allmsgq.push_back(json{{"cmd", 1}});
    channel.allmsgq.push_back(json{{"cmd", 2}, {"name", "x"}});
    channel.allmsgq.push_back(json{{"cmd", 99}});
    channel.allmsgq.push_back(json{{"nocmd", 1}});
    channel.Update();
    EXPECT_EQ(got, std::vector<std::string>{"1"});
    channel.Update();
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2"})) << "the second in the next frame";
    // Six commands were queued and two are gone; the four calls take codes 1, 2 and 99 and the
    // object without "cmd", one each.
    for (int i = 0; i < 4; ++i) channel.Update();
    EXPECT_TRUE(channel.allmsgq.empty());
    EXPECT_EQ(got.size(), 2u) << "codes 1, 2 and 99 have no handler";
    // A code without a handler is logged as info, so the one error line comes from the object
    // without "cmd".
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        std::vector<std::string>{"PrefabSysUdpClient: a command without a decimal integer \"cmd\"; dropped"});
}

TEST_F(PrefabSysCommandTest, UpdateCommandsStoreTheCatalogAndAsk9001) {
    // The result is not used; the controller has to exist before the first command is sent, or
    // nothing would act on it.
    ZqPrefabSysMsgController::Instance();
    int starts = 0;
    ZqEventMgr::Instance().Register(ZqEventType::PREFAB_UPDATEADDRESSABLE_START,
                                    EventNoneHandler::from([&] { ++starts; }));
    // The same update arrives by three routes: as a channel command, as an event with boxed JSON
    // and as an event with JSON text. Each must replace the stored catalog and raise the start
    // event once, which gives the count of 3 at the end.
    PrefabSysUdpClient::Instance().SendMsg(3, json{{"cmd", 3}, {"catalog", "1"}});
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1002), "1");
    ZqEventMgr::Instance().SendEvent(ZqEventType::ConfirmUpdateAssetBundle,
                                     boxed(json{{"catalog", "2.0_b-x"}}));
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1002), "2.0_b-x") << "1002 replaced";
    ZqEventMgr::Instance().SendEvent(ZqEventType::ConfirmUpdateAssetBundle,
                                     Value(std::string("{\"catalog\":\"3\"}")));
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1002), "3") << "the scripts' JSON text";
    EXPECT_EQ(starts, 3);
}

TEST_F(PrefabSysCommandTest, MalformedUpdateAndLuaValuesAreOneLineEachAndChangeNothing) {
    ZqPrefabSysMsgController::Instance();
    // A known value is stored first, so the last check can tell an untouched entry from one that a
    // bad value has overwritten.
    ZqPrefabSysData::Instance().Set(1002, "1");
    int starts = 0;
    ZqEventMgr::Instance().Register(ZqEventType::PREFAB_UPDATEADDRESSABLE_START,
                                    EventNoneHandler::from([&] { ++starts; }));
    // The list goes from the outside in: a value that is no JSON, text that does not parse, JSON
    // that is no object, a missing catalog, one that is a number, and then texts refused for their
    // content, namely a parent step, nothing at all, 65 characters and a slash.
    const std::vector<Value> values = {Value(5),
                                       Value(std::string("not json")),
                                       boxed(json::array({1})),
                                       boxed(json{{"cmd", 3}}),
                                       boxed(json{{"catalog", 2}}),
                                       boxed(json{{"catalog", "../x"}}),
                                       boxed(json{{"catalog", ""}}),
                                       boxed(json{{"catalog", std::string(65, 'a')}}),
                                       boxed(json{{"catalog", "a/b"}})};
    for (const Value& v : values) {
        // Cleared each time round, so the count belongs to this value alone and two lines for one
        // value cannot hide behind none for another.
        log.clear();
        ZqEventMgr::Instance().SendEvent(ZqEventType::ConfirmUpdateAssetBundle, v);
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << v.toString();
    }
    // The same rule for snippets: a bare number, a "code" that is not text, and an object with no
    // "code".
    for (const Value& v : {Value(5), boxed(json{{"code", 3}}), boxed(json{{"cmd", 4}})}) {
        log.clear();
        ZqEventMgr::Instance().SendEvent(ZqEventType::SendLuaTable, v);
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << v.toString();
    }
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1002), "1");
}

TEST_F(PrefabSysCommandTest, ASnippetIsTheBodyOfAFunctionWhoseResultGoesToTheScripts) {
    // The snippet's own "return" ends only the inner function, so the line that sends the result
    // still runs. Having the snippet on lines of its own also keeps a Lua comment at its end from
    // swallowing the closing "end".
    EXPECT_EQ(
        ZqPrefabSysMsgController::WrapSnippet("return 5"),
        "local tmp = function()\nreturn 5\nend\nMUtil.SendEvent(EVENT.PREFAB_DATANOTICE,tmp())\ntmp = nil\n");
}

} // namespace
} // namespace zq
