/*
 * Exercises the scrolling message list through the same entry points a chat window uses: update
 * events go in through SetUpdateView, frames are run, and the row summaries, padding and scroll
 * bar are read back. The fixture spawns one message panel, selects a guild channel and builds
 * messages and events for it. Drawing is deferred, so a test that checks rows has to run frames
 * after queuing an event. The tests cover time separators, the limit of fifty live rows, following
 * the bottom, pivot waits, queue handling and the angle of a drag.
 */
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/k_scroll_rect.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scrollbar.h"

#include <cmath>
#include <numbers>

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;

const ChannelKey kGuild(ChannelType::GUILD, "7");

class MessageList : public ChatWindowFixture {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        SettingData::SetChannel(kGuild);
        panel = &spawn("Main/Chat/ContentArea/MessagePanel");
        list = panel->getComponent<ChatScrollShow>();
        scroll = panel->getComponent<KScrollRect>();
        ASSERT_TRUE(list && scroll);
        // At 150 per row plus 10 spacing, two rows need about 320, more than this 300. The pivot
        // tests raise it to 1103 so that two rows count as short content.
        list->contentAreaHeight = 300;
        // The counter stands in for the real read mark. A draw may bump it as well, so a test that
        // counts marks resets it after its first draw.
        list->setReadMark = [this](const ChannelKey&) { ++readMarks; };
        bar = panel->transform().find("Scrollbar Vertical")->gameObject().getComponent<Scrollbar>();
        users[5] = user(5, "Ann");
        users[6] = user(6, "Bob");
        users[kSelf] = user(kSelf, "Me");
    }
    static CUserInfo user(std::int64_t id, std::string name) {
        CUserInfo u;
        u.userId = id;
        u.userName = std::move(name);
        u.avatarId = "avatar_1";
        return u;
    }
    static MessagePtr msg(std::int64_t id, std::int64_t time, const std::string& text, std::int64_t from = 5) {
        return std::make_shared<CMessage>(CMessage::FromServer(text, id, time, from, kGuild, MessageType::Text));
    }
    // A negative fresh count means that every message in the event is new. Passing 0 describes an
    // event that only changes rows already shown, as a confirmation does.
    std::shared_ptr<UpdateMessageEvent> event(std::vector<MessagePtr> ms, int fresh = -1) {
        auto e = std::make_shared<UpdateMessageEvent>();
        e->channel = kGuild;
        for (auto& m : ms) e->messages.insert(m);
        e->newMessageCount = fresh < 0 ? static_cast<int>(ms.size()) : fresh;
        e->userInfos = users;
        return e;
    }
    // A clearing event replaces what is shown and also discards events queued before it, which
    // gives a test a known starting point.
    std::shared_ptr<UpdateMessageEvent> clearing(std::vector<MessagePtr> ms) {
        auto e = event(std::move(ms));
        e->shouldClearOld = true;
        return e;
    }
    // A run of messages a minute apart from the given id and time.
    static std::vector<MessagePtr> run(int n, std::int64_t firstId = 1, std::int64_t from = kNow) {
        std::vector<MessagePtr> out;
        // One-minute gaps stay far below the one-hour separator limit, so a run yields exactly n
        // rows. For example run(50, 100) gives ids 100 to 149, the last one 49 minutes after kNow.
        for (int i = 0; i < n; ++i) out.push_back(msg(firstId + i, from + i * 60000, "m" + std::to_string(firstId + i)));
        return out;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->showEleCount(); ++i) out.push_back(list->row(i)->Summary());
        return out;
    }
    // Three frames are enough for a draw that has to wait for a pivot change; with a single frame
    // the rows could still be unfinished.
    void draw(std::shared_ptr<UpdateMessageEvent> e, int n = 3) {
        list->SetUpdateView(std::move(e));
        frames(n);
    }

    GameObject* panel = nullptr;
    ChatScrollShow* list = nullptr;
    KScrollRect* scroll = nullptr;
    Scrollbar* bar = nullptr;
    std::map<std::int64_t, CUserInfo> users;
    int readMarks = 0;
};

TEST_F(MessageList, ASeparatorStandsBetweenMessagesMoreThanAnHourApart) {
    const std::int64_t t0 = kNow;
    // The limit is strict: from a to b is exactly 3,600,000 ms and gets no separator, while from b
    // to c is 3,601,000 ms and does. The separator carries c's time.
    draw(clearing({msg(1, t0, "a"), msg(2, t0 + 3600000, "b"), msg(3, t0 + 7201000, "c")}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: a", "Ann: b", "separator 05/01/2024 12:00:01", "Ann: c"}));
    draw(clearing({msg(1, t0, "a"), msg(2, t0 + 3600001, "b")}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: a", "separator 05/01/2024 11:00:00", "Ann: b"}))
        << "3,600,001 ms: a separator with the newer message's time";
    // After a clear the first message has none above it, however old the last one was.
    draw(clearing({msg(9, t0 + 100000000, "later")}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: later"}));
    // The first draw built four rows, three messages and a separator. This last draw needs one of
    // them, so 4 - 1 = 3 are hidden and the instance count stays at 4.
    EXPECT_EQ(list->hiddenEleCount(), 3) << "cleared rows are kept for reuse";
    EXPECT_EQ(list->instantiated(), 4);
}

TEST_F(MessageList, TheFiftyFirstRowRecyclesTheTopOne) {
    draw(clearing(run(51)));
    ASSERT_EQ(list->totalEle().size(), 50u);
    EXPECT_EQ(list->showEleCount(), 50);
    EXPECT_EQ(list->row(0)->Summary(), "Ann: m2");
    EXPECT_EQ(list->row(49)->Summary(), "Ann: m51");
    // The recycled row's space moves into the padding, which keeps the remaining rows where they
    // were: the original 10, then 150 for the row and 10 for its spacing.
    EXPECT_EQ(list->paddingTop(), 10 + 150 + 10);
    ASSERT_TRUE(list->showTop);
    EXPECT_EQ(list->showTop->messageId, 1);
    const float h = list->contentHeight();
    EXPECT_FLOAT_EQ(h, 51 * (150 + 10));
    // With h = 51 * 160 = 8160, the top threshold is 7990 / 8160 - 0.15, about 0.829, and the
    // bottom one 0.15 + 10 / 8160, about 0.151. Both shift with the padding, so recycled space is
    // not mistaken for rows that can be scrolled to.
    EXPECT_NEAR(list->pullTopThreshold, (h - 170) / h - 0.15f, 1e-5);
    EXPECT_NEAR(list->pullBottomThreshold, 0.15f + 10 / h, 1e-5);
    EXPECT_EQ(list->instantiated(), 50);
}

TEST_F(MessageList, APushIsNotDrawnWhileTheNewestRowsAreRecycledAway) {
    draw(clearing(run(50, 100)));
    // Fifty rows plus five older ones exceed the limit by five. The five come off the bottom this
    // time, ids 145 to 149, which leaves m144 as the last live row.
    auto older = event(run(5, 1));
    older->isHistoryMsg = true;
    draw(older);
    EXPECT_EQ(list->row(0)->Summary(), "Ann: m1");
    EXPECT_EQ(list->row(49)->Summary(), "Ann: m144");
    EXPECT_EQ(list->paddingBottom(), 10 + 5 * 160);
    ASSERT_TRUE(list->showBottom);
    // The hidden message kept here is the one next to the last live row, 145 and not 149, because
    // paging down has to continue from there.
    EXPECT_EQ(list->showBottom->messageId, 145);
    EXPECT_GT(list->pullBottomThreshold, 0);
    // The push is later than everything shown, so if it were drawn it would follow m144 directly
    // and hide the gap of messages 145 to 149.
    auto push = event({msg(500, kNow + 100 * 60000, "pushed")});
    push->isPushNewMessage = true;
    draw(push);
    EXPECT_EQ(list->row(49)->Summary(), "Ann: m144") << "the store keeps it until the user pages down";
}

TEST_F(MessageList, AnOwnSendWhileScrolledUpAsksTheStoreAndPinsTheBottomTwoWaitsLater) {
    // The store holds ids 100 to 154, more than the list has drawn, so it can supply the newest
    // messages when asked.
    MessageSet stored;
    for (auto& m : run(55, 100)) stored.insert(m);
    SettingData::AddChannel(kGuild, CChannelInfo(kGuild));
    MessageData::AddMessageData(kGuild, stored, false);
    draw(clearing(run(50, 100)));
    auto older = event(run(5, 1));
    older->isHistoryMsg = true;
    // Drawing the history pushes 145 to 149 out at the bottom. Without this step the newest rows
    // would still be live and there would be no reason to ask the store.
    draw(older);
    bar->setValue(0.5f);
    ASSERT_GT(list->GetBarValue(), 0.01f);
    std::vector<UpdateMessageEvent> asked;
    // Listening starts only after both draws, so the single event counted below comes from the own
    // send.
    EventManage::RegisterEvent<UpdateMessageEvent>(
        Delegate<void(const UpdateMessageEvent&)>::from([&](const UpdateMessageEvent& e) { asked.push_back(e); }));
    CMessage p = CMessage::Pending("mine", 1, kNow + 200 * 60000, kGuild, MessageType::Text);
    // Pending takes no sender, so the own-message flag and the sender id are filled in by hand.
    p.isSendByMe = true;
    p.sendId = kSelf;
    auto own = event({std::make_shared<CMessage>(p)});
    own->isQuasiMessage = true;
    list->SetUpdateBarValue();
    list->SetUpdateView(own);
    frames(1);
    ASSERT_EQ(asked.size(), 1u) << "the newest messages, re-read from the store";
    EXPECT_TRUE(asked[0].isFromLocal);
    EXPECT_FALSE(asked[0].isHistoryMsg);
    EXPECT_FALSE(bar->pinned()) << "a frame, then the end of that frame";
    frames(1);
    EXPECT_TRUE(bar->pinned());
    EXPECT_NEAR(list->GetBarValue(), 0, 1e-4);
}

TEST_F(MessageList, ComingBackToTheBottomMarksTheChannelReadOnce) {
    draw(clearing(run(20)));
    // Drops the marks made by the draw itself, leaving only those caused by the bar movements
    // below.
    readMarks = 0;
    bar->setValue(0.5f);
    list->TrySetUpdateBarValue();
    EXPECT_FALSE(list->follows());
    bar->setValue(0.05f);
    list->TrySetUpdateBarValue();
    EXPECT_TRUE(list->follows()) << "0.05 counts as the bottom";
    // The bar has not left the bottom since the previous call, so no second mark is made: the mark
    // belongs to the change from not following to following, not to each call made at the bottom.
    list->TrySetUpdateBarValue();
    EXPECT_EQ(readMarks, 1);
}

TEST_F(MessageList, ShortContentIsAnchoredAtTheTopAfterAFrame) {
    list->contentAreaHeight = 1103;
    list->SetUpdateView(clearing(run(2)));
    frames(1);
    EXPECT_FLOAT_EQ(list->oldPivotY(), 0) << "the pivot change waits a frame";
    frames(2);
    EXPECT_FLOAT_EQ(list->oldPivotY(), 1);
    auto* content = panel->transform().find("Viewport/Content")->gameObject().getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(content->pivot().y, 1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: m1", "Ann: m2"}));
}

TEST_F(MessageList, EventsQueuedDuringAPivotWaitAreDrawnInOrderByTheSamePass) {
    list->contentAreaHeight = 1103;
    list->SetUpdateView(clearing(run(2)));
    frames(1);
    // The two events queued below only test the wait if the first draw is still under way here.
    ASSERT_TRUE(list->drawing()) << "waiting for the pivot";
    auto push = event({msg(3, kNow + 180000, "third")});
    push->isPushNewMessage = true;
    list->SetUpdateView(push);
    frames(1);
    list->SetUpdateView(event({msg(4, kNow + 240000, "fourth")}));
    frames(3);
    EXPECT_FALSE(list->drawing());
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: m1", "Ann: m2", "Ann: third", "Ann: fourth"}));
}

TEST_F(MessageList, AConfirmationFindsItsRowPastASeparator) {
    // The two pending messages are two hours apart, so a separator sits between their rows. A
    // search by plain position would then be off by one for the second.
    CMessage p1 = CMessage::Pending("first", 1, kNow, kGuild, MessageType::Text);
    p1.isSendByMe = true;
    p1.sendId = kSelf;
    CMessage p2 = CMessage::Pending("second", 2, kNow + 7200000, kGuild, MessageType::Text);
    p2.isSendByMe = true;
    p2.sendId = kSelf;
    draw(clearing({msg(1, kNow - 1000, "before"), std::make_shared<CMessage>(p1), std::make_shared<CMessage>(p2)}));
    ASSERT_EQ(rows(), (std::vector<std::string>{"Ann: before", "Me: first (pending)",
                                                "separator 05/01/2024 12:00:00", "Me: second (pending)"}));
    CMessage c1 = p1;
    // The copy keeps the pending id 1 and gains a server id. The row therefore has to be found
    // through the pending message, as no row knows 77 yet.
    c1.messageId = 77;
    c1.isQuasiMessage = false;
    // A fresh count of 0 makes this an update in place. The second message is included still
    // pending, and its row must keep its mark and its position.
    draw(event({std::make_shared<CMessage>(c1), std::make_shared<CMessage>(p2)}, 0));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: before", "Me: first", "separator 05/01/2024 12:00:00",
                                                "Me: second (pending)"}));
}

TEST_F(MessageList, AClearingEventDropsTheEventsQueuedBeforeIt) {
    // No frame runs between the two calls, so the first event is still waiting in the queue when
    // the clearing one arrives.
    list->SetUpdateView(event({msg(1, kNow, "dropped")}));
    list->SetUpdateView(clearing({msg(2, kNow + 1, "kept")}));
    frames(3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: kept"}));
}

TEST_F(MessageList, AQueueLeftToGrowPastFiveHundredRebuildsFromTheStore) {
    SettingData::AddChannel(kGuild, CChannelInfo(kGuild));
    MessageSet stored;
    for (auto& m : run(3, 1)) stored.insert(m);
    MessageData::AddMessageData(kGuild, stored, false);
    // The stored messages carry only a sender id, and the rebuilt rows are expected to say Ann, so
    // user 5 is registered outside the events too.
    UserData::AddUserInfo(5, users[5]);
    // No frame drains the queue during this loop. The 501st event goes over the limit and empties
    // it at once, so none of the messages from id 1000 up reaches the rows.
    for (int i = 0; i < 501; ++i) list->SetUpdateView(event({msg(1000 + i, kNow + i, "old")}));
    EXPECT_EQ(list->queue()->size(), 0u);
    frames(3);
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ann: m1", "Ann: m2", "Ann: m3"}));
}

TEST_F(MessageList, DestroyingTheRowsHappensOnceAndLaterEventsAreDropped) {
    draw(clearing(run(5)));
    list->SetDestroyAllChild();
    frames(1);
    EXPECT_TRUE(list->destroyed());
    EXPECT_TRUE(list->totalEle().empty());
    // An event may still arrive after the teardown. It must not build new rows under a list whose
    // children are gone.
    list->SetUpdateView(event({msg(9, kNow, "late")}));
    frames(2);
    EXPECT_TRUE(list->totalEle().empty());
    EXPECT_EQ(panel->transform().find("Viewport/Content")->childCount(), 0u);
}

// Drags along a line at an angle from the horizontal.
TEST_F(MessageList, DragsSlideSidewaysOrScrollByTheirAngle) {
    // Twenty rows make about 3200 of content against an area of 300, so a vertical drag has room
    // to move it.
    draw(clearing(run(20)));
    std::vector<float> sideways;
    int verticalEnds = 0, horizontalEnds = 0;
    scroll->horizontalDrag = [&](float x) { sideways.push_back(x); };
    scroll->verticalDragEnd = [&] { ++verticalEnds; };
    scroll->horizontalDragEnd = [&] { ++horizontalEnds; };
    auto* content = panel->transform().find("Viewport/Content")->gameObject().getComponent<RectTransform>();
    Rect view = panel->getComponent<RectTransform>()->screenRect();
    Vector2 from{view.x + view.width / 2, view.y + view.height / 2};
    struct Case {
        float degrees;
        bool forbidden;
        bool slides;
        bool scrolls;
    };
    // Normally 5 degrees slides and 15 scrolls. With vertical scrolling forbidden the sideways
    // range widens, so 30 degrees slides, while 60 does neither.
    for (Case c : {Case{5, false, true, false}, Case{15, false, false, true}, Case{30, true, true, false},
                   Case{60, true, false, false}}) {
        scroll->SetVerticalScrollState(c.forbidden);
        sideways.clear();
        float y = content->anchoredPosition().y;
        float a = c.degrees * std::numbers::pi_v<float> / 180;
        // Downwards: towards the older rows above.
        es->Drag(from, from + Vector2{std::cos(a), -std::sin(a)} * 200, 8);
        EXPECT_EQ(!sideways.empty(), c.slides) << c.degrees;
        EXPECT_EQ(content->anchoredPosition().y != y, c.scrolls) << c.degrees;
        if (c.slides) {
            EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 20);
        }
        // Back to where it was for the next case.
        content->setAnchoredPosition({content->anchoredPosition().x, y});
    }
    // The 5 and 30 degree drags end as horizontal ones, the 15 and 60 degree drags as vertical
    // ones. The forbidden 60 degree drag still reports its end although the content never moved.
    EXPECT_EQ(horizontalEnds, 2);
    EXPECT_EQ(verticalEnds, 2);
}

} // namespace
} // namespace zq::parlo
