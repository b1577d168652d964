/*
 * Runs the message, channel and user stores together with the event bus and the frame timer, and
 * checks both what is stored and which events go out. The ChatStores fixture starts each of its
 * tests with fresh singletons, one world and one guild channel, and user 9 as self. Recorder
 * listens on the bus, and FakeWrap stands in for the message layer and logs the calls it gets. The
 * bus and timer tests at the end use no fixture and clear their own global state.
 */
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/user_data.h"
#include "core/common/singleton_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zq::parlo {
namespace {

// SetUp adds this channel first, so it becomes both the default and the selected one. Tests that
// expect message events rely on that.
const ChannelKey kWorld(ChannelType::WORLD, "1");
const ChannelKey kGuild(ChannelType::GUILD, "g");

// The text is "m" plus the id, so it is never empty, which the two-thread test checks for. The
// default sender 5 is neither self (9) nor the black-listed 66 nor the sender 0 that unread counts
// skip.
CMessage msg(std::int64_t id, std::int64_t ts, std::int64_t sender = 5, MessageType t = MessageType::Text,
             const ChannelKey& k = kWorld) {
    return CMessage::FromServer("m" + std::to_string(id), id, ts, sender, k, t);
}

// Each message is cloned into the set, and the set's own order applies, not the order of the list.
MessageSet setOf(std::initializer_list<CMessage> ms) {
    MessageSet s;
    for (const auto& m : ms) s.insert(CloneMessage(m));
    return s;
}

// Records every message event of the bus.
struct Recorder {
    std::vector<UpdateMessageEvent> events;
    std::vector<UpdateChannelEvent> channelEvents;
    // The delegates are members because the same ones must be handed to the bus again to
    // unregister. They capture this, so a Recorder must stay where it was built.
    Delegate<void(const UpdateMessageEvent&)> onMsg = Delegate<void(const UpdateMessageEvent&)>::from(
        [this](const UpdateMessageEvent& e) { events.push_back(e); });
    Delegate<void(const UpdateChannelEvent&)> onChan = Delegate<void(const UpdateChannelEvent&)>::from(
        [this](const UpdateChannelEvent& e) { channelEvents.push_back(e); });
    Recorder() {
        EventManage::RegisterEvent(onMsg);
        EventManage::RegisterEvent(onChan);
    }
    // Unregistering here keeps the bus from calling into a Recorder that no longer exists.
    ~Recorder() {
        EventManage::UnRegisterEvent(onMsg);
        EventManage::UnRegisterEvent(onChan);
    }
};

// A message layer that records what the data layer asks of it. The network
// thread calls it too (a confirmed send sets the read mark), like the real one.
struct FakeWrap : DataWrapInterface {
    // Guards calls while a second thread may record. The tests read calls without it, but only
    // where a single thread is running.
    std::mutex mu;
    std::vector<std::string> calls;
    void record(std::string call) {
        std::lock_guard lk(mu);
        calls.push_back(std::move(call));
    }
    void Init() override { record("Init"); }
    void SendUserConfig() override { record("SendUserConfig"); }
    bool CheckState() override { return true; }
    void SendChatMessage(const ChannelKey&, const std::string& m, std::int32_t q, MessageType,
                         std::shared_ptr<const MessageExtra>) override {
        // The text is followed by the pending id, so "Send two 2" shows that a resend keeps its
        // id.
        record("Send " + m + " " + std::to_string(q));
    }
    void PullHistoryMessage(const ChannelKey&) override { record("Pull"); }
    void SetChannelReadMark(const ChannelKey&, std::int64_t r) override {
        record("Mark " + std::to_string(r));
    }
    void ExitChannel(const ChannelKey&) override { record("Exit channel"); }
    void Exit() override { record("Exit"); }
    void JoinChannel(const ChannelKey&) override { record("Join"); }
    // The last two calls are not logged, so they cannot disturb a check on the latest entry.
    void ModifyChannelInfo(const ChannelBaseInfo&) override {}
    void SearchUserInfo(std::int64_t) override {}
};

class ChatStores : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        EventManage::Clear();
        // Mentions of user 9 count as "at me" in the tests below.
        UserData::SetSelfUserId(9);
        SettingData::AddChannels({{kWorld, CChannelInfo(kWorld)}, {kGuild, CChannelInfo(kGuild)}});
    }
    void TearDown() override {
        // The bus is emptied first, because some tests leave handlers registered that refer to
        // locals already gone by now. Nothing done during the reset can then reach them.
        EventManage::Clear();
        resetSingletons();
    }
};

TEST_F(ChatStores, BulkLoadsClearOnceAndOnlyTheSelectedChannelHearsIt) {
    ASSERT_EQ(SettingData::SelectChannel(),
              kWorld); // the login list's world channel took over the placeholder
    Recorder r;
    struct Step {
        std::map<ChannelKey, MessageSet> load;
        bool delayClear;
        // Counted from the start of the test, not per step, so an unchanged number means that the
        // step was silent.
        std::size_t worldEvents; // events after the step
        bool lastClears;
        // Messages held per channel after the step. In the last step the guild count falls to 0
        // although the load names only the world channel, as the refill replaces the whole store.
        std::size_t worldStored, guildStored;
    } steps[] = {
        {{{kWorld, setOf({msg(1, 10), msg(2, 20)})},
          {kGuild, setOf({msg(3, 5, 5, MessageType::Text, kGuild)})}},
         false,
         1,
         true,
         2,
         1},
        {{{kWorld, setOf({msg(1, 10), msg(2, 20)})}}, false, 1, true, 2, 1}, // repeats only: silent
        {{{kWorld, setOf({msg(4, 30)})}}, false, 2, false, 3, 1},            // an older page adds
        {{{kWorld, setOf({msg(5, 40)})}}, true, 3, true, 1, 0},              // reconnect refill replaces
    };
    for (const auto& s : steps) {
        // Must come before the load: it only arms the clearing, which the next AddMessageData
        // carries out.
        if (s.delayClear) MessageData::SetDelayClear();
        MessageData::AddMessageData(s.load);
        // This has to be an ASSERT, since back() on an empty list would be undefined. After the
        // silent second step, back() is still the event of the first step, hence its expected
        // clear flag of true.
        ASSERT_EQ(r.events.size(), s.worldEvents);
        EXPECT_EQ(r.events.back().shouldClearOld, s.lastClears);
        EXPECT_TRUE(r.events.back().isHistoryMsg);
        EXPECT_EQ(MessageData::ChannelMessages(kWorld).size(), s.worldStored);
        EXPECT_EQ(MessageData::ChannelMessages(kGuild).size(), s.guildStored);
    }
    // The channel record follows the refill too: its last message is the only one left, id 5.
    EXPECT_EQ(SettingData::TryGetChannelInfo(kWorld)->lastMessage->messageId, 5);
}

TEST_F(ChatStores, PushesDuplicatesAndBlackList) {
    Recorder r;
    // The list has to be set before the pushes, as the sender is checked when a message comes in.
    UserData::SetBlackUser({66});
    struct Push {
        CMessage m;
        bool stored;
    } pushes[] = {
        {msg(1, 10), true},
        {msg(1, 10), false},     // same pair
        {msg(1, 99), false},     // same id, other time: refused
        {msg(2, 20, 66), false}, // black-listed sender
        {msg(3, 30, 5, MessageType::Text, kGuild), true},
        {msg(4, 40, 5, MessageType::Text, ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{77})), true},
    };
    for (const auto& p : pushes) {
        auto before = r.channelEvents.size();
        MessageData::AddMessageData(p.m.channelKey, p.m);
        // A stored push moves its channel up with one event and a refused push sends none. For the
        // unknown private chat it is still one, because the channel is added silently first. The
        // message id is printed if a row fails.
        EXPECT_EQ(r.channelEvents.size(), before + (p.stored ? 1 : 0)) << p.m.messageId;
    }
    // The guild and private pushes are stored as well, but their channels are not selected, so
    // they raise no message event.
    ASSERT_EQ(r.events.size(), 1u); // only the selected world channel's push
    EXPECT_TRUE(r.events[0].isPushNewMessage);
    // A push on an unknown channel creates its record.
    EXPECT_TRUE(SettingData::TryGetChannelInfo(ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{77})));
    // Of the four world pushes only the first was kept.
    EXPECT_EQ(MessageData::ChannelMessages(kWorld).size(), 1u);
}

TEST_F(ChatStores, PendingLifeCycle) {
    auto wrap = std::make_shared<FakeWrap>();
    // The controller gets the fake layer before the first send, so sends, resends and read marks
    // all end up in its log.
    DataController::Init(wrap);
    Recorder r;
    auto a = DataController::SendChatMessage(kWorld, "one", MessageType::Text, nullptr);
    auto b = DataController::SendChatMessage(kWorld, "two", MessageType::Text, nullptr);
    // Pending ids count from 1 after the singleton reset. They are local numbers, separate from
    // server ids such as 500 below.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Both pending, even when sent in the same millisecond.
    EXPECT_EQ(MessageData::ChannelPendingMessages(kWorld).size(), 2u);
    EXPECT_EQ(MessageData::PendingCount(), 2u);
    ASSERT_EQ(r.events.size(), 2u);
    // The event marks the message as pending, so a listener can tell it from a confirmed one.
    EXPECT_TRUE(r.events[0].isQuasiMessage);

    MessageData::SetSendMessageErrorState(b, true);
    EXPECT_TRUE(MessageData::TryGetQuasiMessageData(b)->sendFailed);
    // The resend takes the failed mark off again and passes the same text and pending id to the
    // layer, so no third pending message appears.
    DataController::ReSendChatMessage(b);
    EXPECT_FALSE(MessageData::TryGetQuasiMessageData(b)->sendFailed);
    EXPECT_EQ(wrap->calls.back(), "Send two 2");

    // Confirmation moves the message from the pending to the confirmed set: pending id 1 is no
    // longer found, and the message now has server id 500.
    MessageData::UpdateQuasiMessageData(a, 500, 0);
    EXPECT_FALSE(MessageData::TryGetQuasiMessageData(a));
    auto confirmed = MessageData::ChannelMessages(kWorld);
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ((*confirmed.begin())->messageId, 500);
    EXPECT_FALSE((*confirmed.begin())->isQuasiMessage);
    // One's own confirmed message counts as read at once, so the mark goes both to the server and
    // into the channel record.
    EXPECT_EQ(wrap->calls.back(), "Mark 500");
    EXPECT_EQ(SettingData::TryGetChannelInfo(kWorld)->readMark, 500);
    // Only "two" is still waiting.
    EXPECT_EQ(MessageData::ChannelPendingMessages(kWorld).size(), 1u);
    // The confirmed message itself cannot come back a second time.
    MessageData::AddMessageData(kWorld, msg(500, 12345));
    // The push carries another time than the confirmed message, so the id alone must be enough to
    // refuse it.
    EXPECT_EQ(MessageData::ChannelMessages(kWorld).size(), 1u);
    // A late confirmation for an unknown id is ignored.
    MessageData::UpdateQuasiMessageData(99, 1, 0);
    DataController::Exit();
    auto c = DataController::SendChatMessage(kWorld, "three", MessageType::Text, nullptr);
    EXPECT_EQ(c, 3); // pending ids run on across an exit
}

TEST_F(ChatStores, PagingFromMemory) {
    MessageSet all;
    // Id i has time i * 10, so the order by time and by id is the same and a page can be checked
    // by its first id.
    for (int i = 1; i <= 45; ++i) all.insert(CloneMessage(msg(i, i * 10)));
    MessageData::AddMessageData({{kWorld, all}});
    // Created after the load, so its event is not recorded and the last event is a page.
    Recorder r;
    struct Page {
        // One expected page: its length, the lowest id in it and the id from which the next page
        // starts.
        std::size_t size;
        std::int64_t first, marker; // marker 0: none
    };
    // Older pages end at the message asked for, newer ones begin with it; the
    // marker is the next page's start.
    auto walk = [&](bool older, std::int64_t from, std::initializer_list<Page> pages) {
        MessagePtr start = CloneMessage(msg(from, from * 10));
        for (const Page& p : pages) {
            // A failing ASSERT leaves only this lambda, which therefore must return nothing; the
            // test itself goes on.
            ASSERT_TRUE(MessageData::CheckAndUpdateMessage(kWorld, older, start, false));
            // The reference points into the recorder's list and may dangle after the next page
            // event, so the marker is copied out into start before the loop goes on.
            const auto& e = r.events.back();
            ASSERT_EQ(e.messages.size(), p.size);
            EXPECT_EQ((*e.messages.begin())->messageId, p.first);
            EXPECT_TRUE(e.isFromLocal);
            // Older pages are announced as history and newer ones are not.
            EXPECT_EQ(e.isHistoryMsg, older);
            if (p.marker) {
                ASSERT_TRUE(e.nextPullStart);
                EXPECT_EQ(e.nextPullStart->messageId, p.marker);
            } else {
                EXPECT_FALSE(e.nextPullStart);
            }
            start = e.nextPullStart;
        }
    };
    // With pages of 20, going back from 45 gives 26 to 45 with marker 25, then 6 to 25 with marker
    // 5, then 1 to 5 with no marker. Going forward from 1 gives 1 to 20, 21 to 40 and 41 to 45.
    walk(true, 45, {{20, 26, 25}, {20, 6, 5}, {5, 1, 0}});
    walk(false, 1, {{20, 1, 21}, {20, 21, 41}, {5, 41, 0}});
    // Without a start message there is nothing to page from, and the call returns false.
    EXPECT_FALSE(MessageData::CheckAndUpdateMessage(kWorld, true, nullptr, false));
    // With the last argument true the page limit is off: back from 45 gives all 45 messages, and
    // forward from 3 gives 3 to 45, which is 43.
    ASSERT_TRUE(MessageData::CheckAndUpdateMessage(kWorld, true, CloneMessage(msg(45, 450)), true));
    EXPECT_EQ(r.events.back().messages.size(), 45u);
    ASSERT_TRUE(MessageData::CheckAndUpdateMessage(kWorld, false, CloneMessage(msg(3, 30)), true));
    EXPECT_EQ(r.events.back().messages.size(), 43u);
}

TEST_F(ChatStores, UnreadCountsAndAtMeRules) {
    // Set before the load, because the at-me check compares each message with the read mark: 2 is
    // not above it, 4 is.
    SettingData::SetChannelReadMark(kWorld, 2, false);
    // Builds a message that mentions one user, given by id; the name "x" plays no part in the
    // checks.
    auto mention = [](std::int64_t id, std::int64_t who) {
        auto m = msg(id, id * 10);
        m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Mentions({{who, "x"}}));
        return m;
    };
    MessageData::AddMessageData(
        {{kWorld, setOf({msg(1, 10), mention(2, 9), msg(3, 30), mention(4, 9), mention(5, 8), msg(6, 60, 0),
                         msg(7, 70, 5, MessageType::Broadcast)})}});
    EXPECT_EQ(MessageData::GetUnReadMessageCount(kWorld, 2), 3); // 3, 4, 5: not sender 0, not broadcasts
    auto atMe = MessageData::TryGetAtMeMessage(kWorld);
    ASSERT_TRUE(atMe);
    ASSERT_EQ(atMe->size(), 1u); // 2 is not above the read mark, 5 names another user
    EXPECT_EQ((*atMe->begin())->messageId, 4);
    // A channel not known yet marks nothing.
    ChannelKey unknown(ChannelType::PRIVATE_CHAT, std::int64_t{3});
    MessageData::AddMessageData(unknown, mention(8, 9));
    // The pushed message mentions user 9 and would count in a known channel, so only the channel
    // being unknown explains the empty result.
    EXPECT_FALSE(MessageData::TryGetAtMeMessage(unknown));
    MessageData::Clear();
    // Clearing the messages also drops the at-me marks, and a channel without messages reports -1
    // as its first id.
    EXPECT_FALSE(MessageData::TryGetAtMeMessage(kWorld));
    EXPECT_EQ(MessageData::GetFirstMessageId(kWorld), -1);
}

TEST_F(ChatStores, ChannelJoinsAndSelection) {
    std::vector<std::string> seen;
    auto sw = Delegate<void(const SwitchChannelEvent&)>::from(
        [&](const SwitchChannelEvent&) { seen.push_back("switch"); });
    auto del = Delegate<void(const DeleteChannelEvent&)>::from(
        [&](const DeleteChannelEvent&) { seen.push_back("delete"); });
    EventManage::RegisterEvent(sw);
    EventManage::RegisterEvent(del);
    SettingData::SetChannel(kGuild);
    // The whole list is compared, so an extra delete event would fail here too.
    EXPECT_EQ(seen, std::vector<std::string>{"switch"});
    SettingData::SetChannel(kGuild);
    // Selecting the channel that is already selected is silent.
    EXPECT_EQ(seen.size(), 1u);
    ChannelKey guild2(ChannelType::GUILD, "g2");
    // Only one guild channel is kept, so "g2" pushes out "g" and takes over the selection. The
    // check of seen further down shows that this sends neither a delete nor a switch event.
    EXPECT_TRUE(SettingData::AddChannel(guild2, CChannelInfo(guild2)));
    EXPECT_FALSE(SettingData::TryGetChannelInfo(kGuild));
    EXPECT_EQ(SettingData::SelectChannel(), guild2);
    ChannelKey lang(ChannelType::LANGUAGE);
    EXPECT_TRUE(SettingData::AddChannel(lang, CChannelInfo(lang))); // accepted, not stored
    EXPECT_FALSE(SettingData::IsLanguageChannelExist());
    SettingData::DeleteChannel(guild2);
    // Deleting the selected channel announces the deletion first and then the switch to the
    // default, which is the world channel from SetUp.
    EXPECT_EQ(seen, (std::vector<std::string>{"switch", "delete", "switch"}));
    EXPECT_EQ(SettingData::SelectChannel(), kWorld);
}

// The network thread loads and pushes while the main thread sends, reads,
// pages and switches: every operation holds the one lock, every result is a copy.
TEST_F(ChatStores, TwoThreadsShareTheStores) {
    auto wrap = std::make_shared<FakeWrap>();
    DataController::Init(wrap);
    // Atomic because the handler runs on whichever thread sends the event. Recorder has no lock
    // and would not do here.
    std::atomic<int> seen{0};
    auto h = Delegate<void(const UpdateMessageEvent&)>::from([&](const UpdateMessageEvent& e) {
        for (const auto& m : e.messages) seen += static_cast<int>(m->message.size() > 0);
    });
    EventManage::RegisterEvent(h);
    std::thread net([] {
        for (int i = 1; i <= 300; ++i) {
            // Six bulk loads with ids 10050 to 10300. Pushes use 1 to 300 and confirmations start
            // at 50001, so no message is refused because another source used its id.
            if (i % 50 == 0) MessageData::AddMessageData({{kWorld, setOf({msg(10000 + i, i)})}});
            MessageData::AddMessageData(kWorld, msg(i, i * 2));
            // Cycles through pending ids 1 to 7. A confirmation may come before the main thread
            // has sent that message, or a second time; unknown ids are ignored.
            MessageData::UpdateQuasiMessageData(i % 7 + 1, 50000 + i, 0);
        }
    });
    for (int i = 0; i < 100; ++i) {
        DataController::SendChatMessage(kWorld, "hi", MessageType::Text, nullptr);
        auto all = MessageData::GetMessageData();
        // The result is a copy, so it can be walked without the lock while the other thread goes
        // on adding.
        for (const auto& m : all) ASSERT_FALSE(m->message.empty());
        MessageData::GetUnReadMessageCount(kWorld, 0);
        // Switches back and forth, so the other thread's pushes meet the world channel both
        // selected and not selected.
        SettingData::SetChannel(i % 2 ? kGuild : kWorld);
        SettingData::TryGetChannelInfo(kWorld);
    }
    // Joined before the final checks, so the counts no longer change.
    net.join();
    EXPECT_GT(seen.load(), 0);
    // The 300 pushes alone reach this bound. Bulk loads and confirmed sends come on top, and how
    // many sends are confirmed depends on timing, so only a lower bound can be checked.
    EXPECT_GE(MessageData::ChannelMessages(kWorld).size(), 300u);
}

TEST(ChatEventBus, OneRegistrationPerHandlerExactClassAndExceptions) {
    // There is no fixture here, so handlers left by other tests are removed first.
    EventManage::Clear();
    int a = 0, b = 0;
    auto h = Delegate<void(const CloseChatEvent&)>::from([&](const CloseChatEvent&) { ++a; });
    EventManage::RegisterEvent(h);
    // The second registration is ignored, so one event raises a to 1 and not 2.
    EventManage::RegisterEvent(h);
    // Borrows the key of h for a handler of another event class. The bus knows handlers by key and
    // not by class, so this one is refused and b stays 0.
    auto sameForOther = Delegate<void(const MuteSettingChangeEvent&)>::withKey(
        h.key(), [&](const MuteSettingChangeEvent&) { ++b; });
    EventManage::RegisterEvent(sameForOther); // held already, for the first class
    EventManage::SendEvent(Events::closeChatEvent());
    EventManage::SendEvent(Events::muteSettingEvent());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Events are matched by their exact type, so a handler of the base class does not hear a
    // derived event.
    struct Derived : CloseChatEvent {};
    EventManage::SendEvent(Derived{});
    EXPECT_EQ(a, 1); // the exact class only

    auto thrower = Delegate<void(const CreateTipEvent&)>::from(
        [](const CreateTipEvent&) { throw std::runtime_error("x"); });
    auto after = Delegate<void(const CreateTipEvent&)>::from([&](const CreateTipEvent&) { ++b; });
    EventManage::RegisterEvent(thrower);
    EventManage::RegisterEvent(after);
    // The exception reaches the sender and ends the delivery: the handler registered after the
    // throwing one is not called.
    EXPECT_THROW(EventManage::SendEvent(CreateTipEvent{}), std::runtime_error);
    EXPECT_EQ(b, 0);
    // One call is enough although h was registered twice, because only one entry was held.
    EventManage::UnRegisterEvent(h);
    EventManage::SendEvent(Events::closeChatEvent());
    EXPECT_EQ(a, 1);
    // The last handler is still registered and refers to the local b, so the bus must be emptied
    // before the test returns.
    EventManage::Clear();
}

TEST(ChatFrameTimer, ZeroHalfSecondAndFrozen) {
    TimeEventMgr::Clear();
    std::vector<std::string> ran;
    TimeEventMgr::RegisterTimeEvent(0, [&] { ran.push_back("zero"); });
    TimeEventMgr::RegisterTimeEvent(0.5f, [&] { ran.push_back("half"); });
    struct Tick {
        float dt;
        // Everything that has run since the start of the test. Each name appears once, as an entry
        // runs a single time.
        std::vector<std::string> after;
    } ticks[] = {
        {0.0f, {}}, // no time passed: even the 0 entry waits
        {0.25f, {"zero"}},
        {0.25f, {"zero"}}, // exactly 0.5 s is not enough
        {0.001f, {"zero", "half"}},
    };
    // Waiting time adds up over the ticks and must exceed the delay: 0.25 + 0.25 is exactly 0.5 in
    // floating point and does not fire, and another 0.001 does.
    for (const auto& t : ticks) {
        TimeEventMgr::Update(t.dt);
        EXPECT_EQ(ran, t.after);
    }
    // Frozen: without ticks nothing runs; an action registering another waits a tick.
    TimeEventMgr::RegisterTimeEvent(
        0, [&] { TimeEventMgr::RegisterTimeEvent(0, [&] { ran.push_back("inner"); }); });
    // The two entries that ran are gone, so only the new one counts.
    EXPECT_EQ(TimeEventMgr::Count(), 1u);
    TimeEventMgr::Update(0.1f);
    // The outer action ran in this tick, but the entry it added did not, so the list still has two
    // names. The next tick runs it.
    EXPECT_EQ(ran.size(), 2u);
    TimeEventMgr::Update(0.1f);
    EXPECT_EQ(ran.back(), "inner");
    auto handle = TimeEventMgr::RegisterTimeEvent(0, [&] { ran.push_back("removed"); });
    // The default handle belongs to no entry, so removing it leaves the count at 1.
    TimeEventMgr::RemoveTimeEvent(TimeEventHandle::DefaultTimeHandle());
    EXPECT_EQ(TimeEventMgr::Count(), 1u);
    TimeEventMgr::RemoveTimeEvent(handle);
    // Nothing may stay registered here, since the action refers to the local list ran.
    EXPECT_EQ(TimeEventMgr::Count(), 0u);
}

} // namespace
} // namespace zq::parlo
