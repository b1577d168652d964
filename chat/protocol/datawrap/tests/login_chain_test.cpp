/*
 * Runs the message layer end to end against an in-process chat service over a real connection. The
 * fixture fills the service with history, registers a listener that reacts to closed connections,
 * and logs in. Tests then compare what reached the client's stores with the requests the service
 * recorded. Replies arrive on a network thread and timer events need ticking, so results are
 * awaited through waitFor, not read at once. Singletons and event lists are shared by the whole
 * process, so every test resets them.
 */
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/user_data.h"
#include "chat/protocol/datawrap/net_data_wrap.h"
#include "chat/protocol/net_init.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/user.pb.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "tools/chat_peer/chat_service.h"
#include "tools/chat_peer/demo_history.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zq::parlo {
namespace {

using tools::ChatService;
// With app id 9 these keys correspond to the service channels "C9_1" and "C9_g" created in SetUp.
const ChannelKey kWorld(ChannelType::WORLD, "1");
const ChannelKey kGuild(ChannelType::GUILD, "g");

// Ticks the chat's frame timer while it waits, as the chat window would.
bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // Ticking is essential as well as waiting: the start callback is queued as a timer event
        // and would never run without it.
        TimeEventMgr::Update(0.016f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Lists the requests in the order the service received them, which lets tests check the login
// chain as a sequence.
std::vector<std::string> names(ChatService& s) {
    std::vector<std::string> out;
    for (const auto& r : s.peer().received()) out.push_back(r.msgId);
    return out;
}

class ChatLoginChain : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        EventManage::Clear();
        TimeEventMgr::Clear();
        SettingInfo::Reset();
        ChatService::Options o;
        // The third channel has type 0, which converts to no client key, so it should be left out
        // of everything the client asks for.
        o.channels = {{"C9_1", 1, "world", 0}, {"C9_g", 2, "guild", 0}, {"X", 0, "odd", 0}};
        o.users = {{5, "Ann", "a1"}, {42, "Me", "m"}};
        // User 5 is already listed as Ann, so the demo entry with the same id is skipped to keep
        // her name.
        for (const auto& u : tools::DemoHistory::Users())
            if (u.id != 5) o.users.push_back(u);
        service = std::make_unique<ChatService>(o);
        seed();
        // Stands in for the application's reaction to a lost connection. The reconnect steps
        // depend on it, since the closed event by itself only informs listeners.
        checker = Delegate<void(const NetExceptionClosedEvent&)>::from(
            [](const NetExceptionClosedEvent&) { DataController::CheckDataWrapState(); });
        EventManage::RegisterEvent(checker);
        // Comes last: the service has to exist for its url, be seeded before the first request,
        // and the listener must be in place before a connection can close.
        start();
    }
    void TearDown() override {
        // Taken before Exit, while the client can still be reached. Being weak, it does not keep
        // the client alive and so can show when it is gone.
        std::weak_ptr<NetClient> client = NetInit::Client();
        DataController::Exit();
        // The client's network thread finishes its close, and the client goes,
        // before the service goes.
        service->peer().waitClose(std::chrono::seconds(30));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!client.expired() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(client.expired()) << "the client outlived its close";
        service.reset();
        EventManage::Clear();
        TimeEventMgr::Clear();
        resetSingletons();
    }
    // Message ids 1 to 45 in the world channel make one first screen of 20, a full page of 20 and
    // a last page of 5. The guild's three fit on one screen. SetUp calls this, not a constructor,
    // so overrides in derived fixtures take effect.
    virtual void seed() {
        for (int i = 1; i <= 45; ++i)
            service->AddMessage("C9_1", {i, 1000 + i, 5, "w" + std::to_string(i), 1});
        for (int i = 101; i <= 103; ++i) service->AddMessage("C9_g", {i, 2000 + i, 5, "g", 1});
    }
    // Also used to log in again after Exit. The base info must be set before DataController::Init,
    // because connecting reads it.
    void start() {
        UserInfo me;
        me.userId = 42;
        me.userName = "Me";
        me.language = Language::EN;
        SettingInfo::Set(9, me, std::nullopt, std::nullopt);
        UserData::SetSelfUserId(42);
        NetDataWrap::Instance().SetBaseInfo(service->url(), 9, 42, 1, "EN", [this](bool ok) {
            if (ok) ++finished;
        });
        DataController::Init(NetDataWrap::Shared());
    }
    std::unique_ptr<ChatService> service;
    Delegate<void(const NetExceptionClosedEvent&)> checker;
    // Counts completed starts over the whole test; start does not reset it, so a second login
    // brings it to 2.
    std::atomic<int> finished{0};
};

TEST_F(ChatLoginChain, FillsTheStoresSendsConfirmsMutesReconnectsAndRestarts) {
    LogCapture log;
    ASSERT_TRUE(waitFor([&] {
        return MessageData::ChannelMessages(kWorld).size() == 20 &&
               MessageData::ChannelMessages(kGuild).size() == 3;
    }));
    // Awaited separately because the callback comes through the timer and may run before or after
    // the messages are stored.
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    auto got = service->peer().received();
    ASSERT_EQ(names(*service), (std::vector<std::string>{"ConfigReq", "HistoryMsgIdReq", "HistoryMsgReq"}));
    protobuf::HistoryMsgIdReq ids;
    ASSERT_TRUE(ids.ParseFromString(got[1].msgData));
    EXPECT_TRUE(ids.needreadmark());
    ASSERT_EQ(ids.channelmsgidmap().size(), 2u); // the unconvertible channel is not asked for
    // Every channel is asked for from position 0, meaning its complete id list.
    for (const auto& [id, from] : ids.channelmsgidmap()) EXPECT_EQ(from, 0) << id;
    protobuf::HistoryMsgReq first;
    ASSERT_TRUE(first.ParseFromString(got[2].msgData));
    std::vector<std::int64_t> want;
    // Newest first for each channel: 45 down to 26 for the world, then 103 down to 101 for the
    // guild, joined in one request.
    for (int i = 45; i > 25; --i) want.push_back(i);
    for (int i = 103; i > 100; --i) want.push_back(i);
    EXPECT_EQ(std::vector<std::int64_t>(first.msgidlist().begin(), first.msgidlist().end()), want);
    EXPECT_FALSE(SettingData::TryGetChannelInfo(ChannelKey(ChannelType::UNKNOWN)));
    EXPECT_EQ(UserData::TryGetUserInfo(5)->userName, "Ann");

    // A second configuration reply is silent; a send is confirmed and leaves the pending set.
    protobuf::ConfigRet cfg;
    // Unrequested, so it shows that a repeated ConfigRet neither pulls the channels again nor
    // reports a second start.
    service->peer().push({"ConfigRet", cfg.SerializeAsString(), -1});
    DataController::SendChatMessage(kWorld, "hello", MessageType::Text, nullptr);
    ASSERT_TRUE(waitFor([&] { return MessageData::PendingCount() == 0; }));
    auto world = MessageData::ChannelMessages(kWorld);
    EXPECT_EQ((*world.rbegin())->message, "hello");
    EXPECT_TRUE((*world.rbegin())->isSendByMe);
    auto after = names(*service);
    // Still one id request, although two ConfigRet messages have arrived by now.
    EXPECT_EQ(std::count(after.begin(), after.end(), "HistoryMsgIdReq"), 1);
    // Index 3 follows the three login requests, so the send was the next thing on the wire.
    EXPECT_EQ(after[3], "SendMessageReq");

    // A pushed message from the own user counts as sent by me.
    service->PushMessage("C9_1", 42, "mine");
    service->PushMessage("C9_1", 5, "theirs");
    // 20 from the first screen, the confirmed "hello" and these two pushes make 23.
    ASSERT_TRUE(waitFor([&] { return MessageData::ChannelMessages(kWorld).size() == 23; }));
    for (const auto& m : MessageData::ChannelMessages(kWorld)) {
        if (m->message == "mine") {
            EXPECT_TRUE(m->isSendByMe);
        }
        if (m->message == "theirs") {
            EXPECT_FALSE(m->isSendByMe);
        }
    }

    // A mute push.
    service->PushMute(42, 5);
    ASSERT_TRUE(waitFor([&] { return SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD).state; }));
    EXPECT_EQ(SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD).tipContent, "PellixChat00198");
    EXPECT_EQ(SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD).muteTime, 50000);

    // Paging back to the oldest of the 45 from the server.
    DataController::PullHistoryMessage(kWorld, true, nullptr);
    ASSERT_TRUE(waitFor([&] { return MessageData::ChannelMessages(kWorld).size() == 43; }));
    DataController::PullHistoryMessage(kWorld, true, nullptr);
    ASSERT_TRUE(waitFor([&] { return MessageData::ChannelMessages(kWorld).size() == 48; }));
    // Marks where the request log stands, so the comparison after the reconnect covers only later
    // traffic. A request wrongly sent by the third paging call would show up there.
    auto before = service->peer().received().size();
    DataController::PullHistoryMessage(kWorld, true, nullptr); // nothing older is known
    EXPECT_EQ(MessageData::GetFirstMessageId(kWorld), 1);

    // A dropped connection reconnects and refetches, without a second start callback.
    int connections = service->peer().connections();
    service->peer().dropAll();
    ASSERT_TRUE(waitFor([&] { return service->peer().connections() == connections + 1; }, 40000));
    ASSERT_TRUE(waitFor(
        [&] {
            auto n = names(*service);
            return std::count(n.begin(), n.end(), "HistoryMsgReq") == 4; // first, two pages, the refill
        },
        40000));
    auto n = names(*service);
    std::vector<std::string> again;
    for (auto i = before; i < n.size(); ++i)
        if (n[i] != "SetChannelReadMarkReq") again.push_back(n[i]); // the selected channel starts read
    EXPECT_EQ(again, (std::vector<std::string>{"ConfigReq", "HistoryMsgIdReq", "HistoryMsgReq"}));
    // The count falls from 48 to 20: the refill reply replaces the stored messages and the paged
    // history is not kept.
    ASSERT_TRUE(waitFor([&] { return MessageData::ChannelMessages(kWorld).size() == 20; }));
    // Extra ticks give a wrongly queued second callback the chance to run before the count is
    // checked.
    for (int i = 0; i < 20; ++i) TimeEventMgr::Update(0.016f);
    EXPECT_EQ(finished, 1);

    // Exit and a new start run the whole chain again.
    DataController::Exit();
    // Exit empties the stores at once, so the 20 messages awaited below must come from the new
    // login.
    EXPECT_EQ(MessageData::ChannelMessages(kWorld).size(), 0u);
    start();
    ASSERT_TRUE(waitFor([&] { return finished == 2 && MessageData::ChannelMessages(kWorld).size() == 20; }));
}

TEST_F(ChatLoginChain, RefusedSendsAreMarkedFailed) {
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    DataController::Exit(); // no connection: the transport refuses
    // Added by hand because the send goes out before any login could deliver the channel list.
    SettingData::AddChannels({{kWorld, CChannelInfo(kWorld)}});
    DataController::Init(NetDataWrap::Shared());
    auto id = DataController::SendChatMessage(kWorld, "early", MessageType::Text, nullptr);
    // The local message exists even though nothing was sent; only its failed flag tells the two
    // outcomes apart.
    auto m = MessageData::TryGetQuasiMessageData(id);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->sendFailed);
    // The refused request's -1 was not stored as a key. Had it been, this would return the local
    // message id.
    EXPECT_EQ(NetDataWrap::Instance().GetQuasiMessageId(-1), -1);
}

TEST(ChatDispatch, UnknownNamesAreOnlyWarnedAbout) {
    resetSingletons();
    LogCapture log;
    auto& w = NetDataWrap::Instance();
    // Registers the handlers without Init, so Dispatch can be called directly with no connection.
    w.RegisterDataHandle();
    EXPECT_EQ(w.HandlerNames().size(), 14u);
    protobuf::NetMsg m;
    m.set_msgid("ChannelUpdatePush");
    w.Dispatch(m);
    EXPECT_TRUE(log.contains("找不到对应的数据处理器 ChannelUpdatePush"));
    // A payload that does not parse reaches the connection as a failure.
    m.set_msgid("InitPush");
    m.set_msgdata("\xff\xff");
    // Dispatch has no catch of its own, so the handler's parse failure passes through to whoever
    // called it.
    EXPECT_THROW(w.Dispatch(m), std::runtime_error);
    resetSingletons();
}

// The run command's guild history reaches the stores as the kinds it names.
class DemoHistoryChain : public ChatLoginChain {
protected:
    void seed() override {
        // Replaces the base history, so the world channel stays empty here and only the guild has
        // messages.
        for (const auto& m : tools::DemoHistory::Guild(1714557600000)) service->AddMessage("C9_g", m);
    }
};

TEST_F(DemoHistoryChain, TheGuildHistoryArrivesWithItsExtras) {
    // Eleven messages are below the first-screen limit of 20, so all of them arrive without
    // paging.
    ASSERT_TRUE(waitFor([&] { return MessageData::ChannelMessages(kGuild).size() == 11; }));
    std::vector<MessageType> kinds;
    for (const auto& m : MessageData::ChannelMessages(kGuild)) kinds.push_back(m->messageType);
    // The comparison depends on order as well as kind, and the indexes used below refer to these
    // positions: 6 is the broadcast and 10 the invite.
    EXPECT_EQ(kinds, (std::vector<MessageType>{MessageType::Text, MessageType::Text, MessageType::Text,
                                               MessageType::Text, MessageType::Text, MessageType::Text,
                                               MessageType::Broadcast, MessageType::Emoji,
                                               MessageType::GuildRedPacket, MessageType::LandRescue,
                                               MessageType::GuildInvite}));
    auto all = MessageData::ChannelMessages(kGuild);
    // Copied into a vector because the stored collection is walked by iterator and the checks need
    // positions.
    std::vector<MessagePtr> v(all.begin(), all.end());
    EXPECT_GT(v[3]->timeStamp - v[2]->timeStamp, 3600000) << "an hour's gap: a separator";
    ASSERT_TRUE(v[6]->broadcastInfo);
    EXPECT_EQ(v[6]->broadcastInfo->broadcastType, BroadcastType::World);
    EXPECT_EQ(v[6]->broadcastInfo->replaceWord.at(0).clickParam, "5");
    ASSERT_TRUE(v[10]->messageExtra && v[10]->messageExtra->inviteInfo);
    EXPECT_EQ(v[10]->messageExtra->inviteInfo->content.size(), 4u);
    EXPECT_EQ(UserData::TryGetUserInfo(7)->userName, "Cid");
}

} // namespace
} // namespace zq::parlo
