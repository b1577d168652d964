/*
 * Drives the chat's Lua bindings end to end: scripts run in a Lua state, a local chat service
 * pushes messages, and a hand-cranked frame loop delivers the results. The fixture empties the
 * process-wide chat state around each test, because hooks, settings and timers sit in statics that
 * would carry over into the next one. The tests follow pushes from the network thread through the
 * event bus into script callbacks, close a second Lua state while a report is queued, and compare
 * values built by a script with one expected string. The C++ side mostly observes the scripts
 * through their global variables.
 */
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/extend_hook.h"
#include "chat/client/lua/chat_lua.h"
#include "chat/protocol/net_init.h"
#include "core/common/singleton_registry.h"
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "tools/chat_peer/chat_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zq {
namespace {

using namespace std::chrono_literals;

// The Lua state is built with the fixture, before SetUp. The service is created only by a test
// that needs a peer, so it can be null and TearDown has to check it.
class ChatLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        parlo::EventManage::Clear();
        parlo::TimeEventMgr::Clear();
        parlo::ExtendHook::Reset();
        parlo::SettingInfo::Reset();
        // The thread that runs the test also pumps the frames, so it takes the role of the main
        // thread.
        MainThread::bindCurrent();
        registerEventsLua(*s);
        registerChatLua(*s);
    }
    void TearDown() override {
        // Held weakly, so the fixture can watch the client go without keeping it alive. It has to
        // be fetched before Exit, while the client can still be reached. An empty pointer counts
        // as expired, and then the wait below ends at once.
        std::weak_ptr<parlo::NetClient> client = parlo::NetInit::Client();
        s->doString("ParloCtrl.Exit()");
        // The client's network thread finishes its close, and the client goes,
        // before the service goes.
        if (service) service->peer().waitClose(30s);
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!client.expired() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(client.expired()) << "the client outlived its close";
        s.reset();
        service.reset();
        parlo::ExtendHook::Reset();
        parlo::EventManage::Clear();
        parlo::TimeEventMgr::Clear();
        resetSingletons();
    }
    // Evaluates a Lua expression as text. The tostring call turns booleans, numbers and nil into
    // strings, so there is text to read and callers compare with "true" or "3". A Lua error leaves
    // doString as a C++ exception.
    std::string str(const std::string& expr) {
        auto r = s->doString("return tostring(" + expr + ")");
        return *r[0].asText();
    }
    // Frames of the game: the bus's timers, then the chat window's tick.
    bool pumpUntil(const std::string& condition) {
        // The limit is 30 seconds of real time, while each pass adds 0.02 seconds of game time and
        // sleeps 2 ms, so game timers can run up to ten times faster than the clock. The condition
        // is tested after both updates, so a callback delivered in this pass counts at once.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            ZqEventMgr::Instance().Update(0.02f);
            parlo::TimeEventMgr::Update(0.02f);
            if (str(condition) == "true") return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    // Declared first, so it is destroyed last and still captures what the service and the Lua
    // state log while they go.
    LogCapture log;
    std::unique_ptr<tools::ChatService> service;
    std::unique_ptr<lua::LuaState> s = std::make_unique<lua::LuaState>();
};

TEST_F(ChatLuaTest, PushesOnTheNetworkThreadReachTheScriptsOnTheMainThread) {
    tools::ChatService::Options o;
    o.channels = {{"C9_1", 1, "world", 0}, {"C9_g", 2, "guild", 0}};
    o.users = {{5, "Ann", "a"}};
    service = std::make_unique<tools::ChatService>(o);
    parlo::SettingInfo::Endpoints e;
    e.chatSerUrlTest = service->url();
    parlo::SettingInfo::SetEndpoints(e);
    // The results are globals because str() runs separate chunks, which cannot see this chunk's
    // locals. Both hooks are registered before Init, so a report made while connecting already
    // finds them. If Init reports false, the wait below runs into its time limit.
    s->doString(R"(
        finished = nil reports = {} pushes = {}
        local user = UserInfo(42, "Me", "pic", Language.EN, 1, "", 3, "", 0, UserExtraInfo(7, 2, false))
        ParloCtrl.RegisterRedDotEvent(function(red, blue) reports[#reports + 1] = red .. "/" .. blue end)
        ParloCtrl.RegisterMessagePushEvent(function(m) pushes[#pushes + 1] = m.sendName .. ":" .. m.content end)
        ParloCtrl.Init(9, user, GameConfigInfo(0, 0), function(ok) finished = ok end)
    )");
    ASSERT_TRUE(pumpUntil("finished == true"));
    std::thread::id mainThread = std::this_thread::get_id();
    (void)mainThread;
    // Two guild messages and one world message make the red count 2 and the blue count 1, hence
    // the "2/1" awaited below.
    service->PushMessage("C9_g", 5, "one");
    service->PushMessage("C9_g", 5, "two");
    service->PushMessage("C9_1", 5, "<b>three</b>");
    // The red dot and the push are queued one after the other; a frame can fall between them.
    ASSERT_TRUE(pumpUntil("reports[#reports] == '2/1' and #pushes == 3"));
    EXPECT_EQ(str("#pushes"), "3");
    EXPECT_EQ(str("pushes[1]"), "Ann:one");
    EXPECT_EQ(str("pushes[3]:find('<b>') == nil"), "true"); // another user's tags are escaped
    // The last message is kept per channel: "three" came later, but on the world channel, so the
    // guild's last one is still "two".
    EXPECT_EQ(str("ParloCtrl.GetChannelLastMessage(ChannelType.GUILD).content"), "two");
    // The callbacks never ran on the network thread: they wait for the bus.
    auto before = str("#reports");
    service->PushMessage("C9_g", 5, "four");
    // No Update runs during this sleep, so the report can arrive but not be delivered, and the
    // count has to stay the same. The next pump releases it as "3/1".
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(str("#reports"), before);
    ASSERT_TRUE(pumpUntil("reports[#reports] == '3/1' and #pushes == 4"));
    // A black list entry that is no number fails the call.
    EXPECT_THROW(s->doString("ParloCtrl.SetBlackList({'12', 'x'})"), std::exception);
    // An empty list is valid input and must go through without an exception.
    s->doString("ParloCtrl.SetBlackList({})");
}

// A restart closes the old state: its chained hooks leave the chain with it,
// also a report already queued for the bus, and nobody is told of a handler
// whose state is closed. The hooks of the state that stays keep working.
TEST_F(ChatLuaTest, ChainedHooksGoWithTheStateThatRegisteredThem) {
    auto old = std::make_unique<lua::LuaState>();
    registerEventsLua(*old);
    registerChatLua(*old);
    // Both states register the same hooks, the old one first, so the hooks that must survive were
    // added after the ones that go away.
    for (auto* state : {old.get(), s.get()})
        state->doString(R"(
            reports = {} clicks = {}
            ParloCtrl.RegisterRedDotEvent(function(red, blue) reports[#reports + 1] = red .. "/" .. blue end)
            ParloCtrl.RegisterAvatarClickEvent(function(id) clicks[#clicks + 1] = id end)
        )");
    // Queued while the old state is open, run after it is closed.
    parlo::ExtendHook::HandleRedDotEvent(1, 0);
    // Only the state is closed; the object itself lives to the end of the test. The hooks
    // therefore have to notice the close, not the destruction.
    old->close();
    // Both states queued the 1/0 report. Only the copy of the open state may run here, and it
    // gives the first entry of "1/0,2/1".
    ZqEventMgr::Instance().Update(0.02f);
    parlo::ExtendHook::HandleRedDotEvent(2, 1);
    parlo::ExtendHook::HandleAvatarClickEvent(77);
    ZqEventMgr::Instance().Update(0.02f);
    EXPECT_EQ(str("table.concat(reports, ',')"), "1/0,2/1");
    EXPECT_EQ(str("table.concat(clicks, ',')"), "77");
    EXPECT_FALSE(log.contains("its Lua state is closed"));
}

// The records the scripts build, every form and field the issue's list
// names, on the main chunk and inside a coroutine.
TEST_F(ChatLuaTest, RecordsTheScriptsBuildAndRead) {
    // GameConfigInfo takes a transform as its pool, so the script needs an engine, the engine's
    // bindings and a live object it can find by the name "pool".
    Engine engine;
    registerEngineLua(*s);
    GameObject::create("pool");
    // Each put adds one entry, and the joined text is compared as a whole, so a new or moved put
    // needs the same change in the expected string. The put function keeps only its first
    // argument, so put(pcall(...)) records just the success flag. The chunk uses locals only and
    // can run twice in one state.
    const std::string chunk = R"(
        local r = {}
        local function put(v) r[#r + 1] = tostring(v) end
        -- the channel key of a channel's base info, a value
        local info = ChannelBaseInfo(ChannelType.GUILD, 'g7', 'Guild', 'icon', 'sub')
        put(info.channel.type_ .. '/' .. info.channel.channelId .. '/' .. info.channel.userId)
        local key = info.channel
        key.channelId = 'other'
        put(info.channel.channelId)                       -- a copy was changed
        info.channel = ChannelKey(ChannelType.PRIVATE_CHAT, 9)
        put(info.channel.userId .. ' ' .. tostring(info.channel == ChannelKey(ChannelType.PRIVATE_CHAT, 9)))
        -- a word copied
        local w = TextWord('hi', 2, '#fff', true, 'p')
        local copy = TextWord(w)
        copy.text = 'changed'
        put(w.text .. ' ' .. copy.text .. ' ' .. copy.textType .. ' ' .. copy.textColor .. ' ' .. tostring(copy.canClick))
        -- the five forms of an extra and its payload fields
        put(MessageExtra().type_)
        local inv = MessageExtra(GameInvite(TextWord('bg'), TextWord('t'), {TextWord('line')}, TextWord('tip')))
        put(inv.type_ .. ' ' .. inv.inviteInfo.content[1].text)
        local img = MessageExtra(ImageInfo(64, 32, 'u', 'th'))
        put(img.type_ .. ' ' .. img.imageInfo.width .. 'x' .. img.imageInfo.height .. ' ' .. img.imageInfo.urlThumb)
        local at = AtInfo()
        at.userId, at.userName = 5, 'Rex'
        local mention = MessageExtra({at})
        put(mention.type_ .. ' ' .. mention.atInfos[1].userName .. ' ' .. tostring(mention.imageInfo))
        local words = MessageExtra({TextWord('a'), TextWord('b')})
        put(words.type_ .. ' ' .. #words.commonReplaceWord)
        words.type_ = 3
        words.imageInfo = ImageInfo(1, 2, 'x', 'y')
        words.commonReplaceWord = nil
        put(words.type_ .. ' ' .. words.imageInfo.url .. ' ' .. tostring(words.commonReplaceWord))
        put(pcall(function() words.type_ = 9 end))
        put(select(2, pcall(MessageExtra, 'nonsense')):find('MessageExtra') ~= nil)
        put(pcall(MessageExtra, {}))
        -- the host's device and game configuration
        local d = DeviceInfo()
        d.deviceName, d.deviceType, d.deviceId = 'Pixel', 'phone', 'id1'
        d.deviceArea, d.deviceLang, d.deviceVersion = 'EU', 'en', '14'
        put(table.concat({d.deviceName, d.deviceType, d.deviceId, d.deviceArea, d.deviceLang, d.deviceVersion}, '/'))
        local pool = GameObject.Find('pool').transform
        local g = GameConfigInfo(1, 2, pool)
        put(g.objPool.gameObject.name .. ' ' .. tostring(GameConfigInfo(1, 2).objPool))
        return table.concat(r, '|')
    )";
    // The entries follow the order of the puts. For example, "4 2" is the type of an extra made
    // from two words, then its word count; "false|true|false" stands for the refused type 9, the
    // error text that names MessageExtra, and the refused empty table.
    const std::string want =
        "5/g7/-1|g7|9 true|hi changed 2 #fff true|0|1 line|3 64x32 th|2 Rex nil|4 2|3 x nil|false|true|false|"
        "Pixel/phone/id1/EU/en/14|pool nil";
    EXPECT_EQ(*s->doString(chunk)[0].asText(), want);
    // A coroutine runs on its own Lua thread with its own stack, so the bindings must give the
    // same result there as on the main chunk.
    EXPECT_EQ(*s->doString("return coroutine.wrap(function() " + chunk + " end)()")[0].asText(), want);
}

} // namespace
} // namespace zq
