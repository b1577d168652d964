/*
 * Draws messages into a single row and checks the sizes, visible parts, events and timers that
 * result. UpdateView picks the part of the row that fits the message, fills it and returns the
 * row's height; given a bare time it draws a separator instead. The same row object is drawn again
 * and again, so much of what is checked is that nothing from the previous message survives: late
 * avatars, outlines, title timers, pooled views and translations. Layout comes from UpdateView, so
 * a test has to call it before it measures or presses a part.
 */
#include "chat/client/ui/chat_animator.h"
#include "chat/client/ui/circle_image.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/message_press_event.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"

#include <cmath>
#include <thread>

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;

class MessageRow : public ChatWindowFixture {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        GameObject& r = spawn("Templates/MessageItem");
        row = r.getComponent<MessageItemShow>();
        ASSERT_TRUE(row);
    }
    // Paths are relative to the row's root, for example "Left/User/Name". Messages from others use
    // the Left branch and own ones the Right branch.
    GameObject& part(const std::string& path) {
        Transform* t = row->transform().find(path);
        EXPECT_TRUE(t) << path;
        return t->gameObject();
    }
    RectTransform& rect(const std::string& path) { return *part(path).getComponent<RectTransform>(); }
    Text& text(const std::string& path) { return *part(path).getComponent<Text>(); }
    float rowHeight() { return row->gameObject().getComponent<RectTransform>()->sizeDelta().y; }
    Vector2 centre(const std::string& path) {
        Rect r = rect(path).screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    static CUserInfo user(std::int64_t id, std::string name) {
        CUserInfo u;
        u.userId = id;
        u.userName = std::move(name);
        // The avatar name is derived from the id, so user 5 asks for "avatar_5" and user 6 for
        // "avatar_6", and a test can tell whose picture arrived.
        u.avatarId = "avatar_" + std::to_string(id);
        return u;
    }
    static CMessage says(const std::string& s, std::int64_t from = 5) {
        return CMessage::FromServer(s, 100, kNow, from, ChannelKey(ChannelType::GUILD, "7"), MessageType::Text);
    }
    // Each call adds one sink, and its position in the order of calls is the index to pass to
    // seen. The returned vector is empty and unrelated to the events, which collect in the sink.
    template <class E>
    std::vector<E> listen() {
        auto seen = std::make_shared<std::vector<E>>();
        sinks.push_back(seen);
        // The handler shares ownership of the vector, so it can keep writing for as long as it
        // stays registered.
        EventManage::RegisterEvent<E>(Delegate<void(const E&)>::from([seen](const E& e) { seen->push_back(e); }));
        return {};
    }
    template <class E>
    std::vector<E>& seen(std::size_t i) {
        // The sinks have lost their type, so E must be the type given to the listen call with this
        // index; the cast does not check it. The reference stays valid because sinks keeps the
        // vector alive.
        return *std::static_pointer_cast<std::vector<E>>(sinks[i]);
    }
    MessageItemShow* row = nullptr;
    std::vector<std::shared_ptr<void>> sinks;
};

TEST_F(MessageRow, AOneLineBubbleFitsItsText) {
    float h = row->UpdateView(says("hello"), user(5, "Ann"));
    Text& label = text("Left/Message/BubbleFrame/Content");
    float w = label.preferredWidth();
    EXPECT_FLOAT_EQ(w, 56) << "the stand-in font: 28 x 2.0";
    Vector2 bubble = rect("Left/Message/BubbleFrame").sizeDelta();
    // The bubble is its text plus 20 across, here 56 + 20 = 76. Its height follows the same rule
    // but does not go below 45.
    EXPECT_FLOAT_EQ(bubble.x, w + 20);
    EXPECT_FLOAT_EQ(bubble.y, std::max(label.preferredHeight() + 20, 45.0f));
    // 150 is the row's minimum. The wrapped cases of the next test come out 75 higher than their
    // bubbles, so a bubble up to 75 high leaves the row at 150.
    EXPECT_FLOAT_EQ(h, 150);
    EXPECT_FLOAT_EQ(rowHeight(), 150);
    EXPECT_TRUE(part("Left").activeSelf());
    EXPECT_FALSE(part("Right").activeSelf());
    EXPECT_EQ(text("Left/User/Name").text, "Ann");
}

TEST_F(MessageRow, AWrappedBubbleKeepsItsWidthAndGrowsTheRow) {
    struct Case {
        float fontSize, lineSpacing;
        const char* text;
        float bubbleH, rowH;
    };
    const Case cases[] = {
        // 60 characters 10 wide: 600 wide in two lines 24 high; ceiling(600 / 400) x 40 = 80 wins.
        {20, 1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 80, 155},
        // 64 characters 12.5 wide (800): three lines 95 high beat ceiling(800 / 400) x 40 = 80;
        // the bubble 115, the row 190.
        {25, 95.0f / 90.0f, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 115, 190},
    };
    // The text height plus 20 competes with 40 for each started 400 of unwrapped width. In the
    // first case 48 + 20 = 68 loses to 2 * 40 = 80; in the second 95 + 20 = 115 wins over 80.
    for (const auto& c : cases) {
        Text& label = text("Left/Message/BubbleFrame/Content");
        label.fontSize = c.fontSize;
        // A line is 1.2 times the font size, so at size 25 three lines take 90, and the factor 95
        // / 90 stretches them to exactly 95.
        label.lineSpacing = c.lineSpacing;
        float h = row->UpdateView(says(c.text), user(5, "Ann"));
        Vector2 bubble = rect("Left/Message/BubbleFrame").sizeDelta();
        EXPECT_FLOAT_EQ(bubble.x, 400) << c.text;
        EXPECT_NEAR(bubble.y, c.bubbleH, 1e-3) << c.text;
        EXPECT_NEAR(h, c.rowH, 1e-3) << c.text;
        // An own one-line message is aligned to the right, but wrapped text reads from the left.
        EXPECT_EQ(label.alignment, TextAnchor::UpperLeft);
    }
}

TEST_F(MessageRow, ALongPressOnAnAvatarIsAPressAloneAShortOneAClick) {
    listen<PressUserAvatar>();
    listen<ClickUserAvatar>();
    row->UpdateView(says("hi"), user(5, "Ann"));
    Vector2 at = centre("Left/User/Avatar/AvatarFrame");
    es->PointerDown(at);
    // The press fires while the pointer is held, somewhere after 0.5 s and by 1.1 s. The release
    // that follows must then not count as a click as well.
    seconds(1.1);
    es->PointerUp(at);
    ASSERT_EQ(seen<PressUserAvatar>(0).size(), 1u);
    EXPECT_EQ(seen<PressUserAvatar>(0)[0].userId, 5);
    EXPECT_EQ(seen<PressUserAvatar>(0)[0].userName, "Ann");
    EXPECT_TRUE(seen<ClickUserAvatar>(1).empty()) << "a long press is no click";
    es->PointerDown(at);
    seconds(0.5);
    es->PointerUp(at);
    // Waiting on after the release shows that the short press left no timer behind that would
    // still fire as a long one.
    seconds(1);
    EXPECT_EQ(seen<PressUserAvatar>(0).size(), 1u);
    ASSERT_EQ(seen<ClickUserAvatar>(1).size(), 1u);
    EXPECT_EQ(seen<ClickUserAvatar>(1)[0].userId, 5);
}

TEST_F(MessageRow, ALongPressOnAnotherUsersBubbleNamesTheRow) {
    listen<MessagePressEvent>();
    row->UpdateView(says("hello there"), user(5, "Ann"));
    Vector2 at = centre("Left/Message/BubbleFrame");
    es->PointerDown(at);
    seconds(1.1);
    es->PointerUp(at);
    ASSERT_EQ(seen<MessagePressEvent>(0).size(), 1u);
    // The event carries the row's own transform, so a listener can place something beside the very
    // row that was pressed.
    EXPECT_EQ(seen<MessagePressEvent>(0)[0].messageItem.get(), &row->transform());
}

TEST_F(MessageRow, AFailedOwnMessageShowsItsMarkWithAStillSpinnerAndResendsOnAClick) {
    listen<ReSendChatMessageEvent>();
    CMessage pending = CMessage::Pending("mine", 42, kNow, ChannelKey(ChannelType::GUILD, "7"), MessageType::Text);
    // The own-message flag and sender id are not arguments of Pending and are set here, so that
    // the message is drawn on the right side.
    pending.isSendByMe = true;
    pending.sendId = kSelf;
    row->UpdateView(pending, user(kSelf, "Me"));
    EXPECT_TRUE(part("Right/SendState").activeSelf());
    EXPECT_TRUE(part("Right/SendState/Loading").activeSelf());
    EXPECT_FALSE(part("Right/SendState/Failed").activeSelf());
    EXPECT_FLOAT_EQ(part("Right/SendState").getComponent<ChatAnimator>()->speed, 1);
    // One line: the mark beside the bubble's left edge.
    float bubbleW = rect("Right/Message/BubbleFrame").sizeDelta().x;
    // The bubble is anchored on the right and can be up to 400 wide. The mark shifts by whatever
    // the bubble falls short of that: a bubble 76 wide would put it at 400 - 76 - 218 = 106.
    EXPECT_FLOAT_EQ(rect("Right/SendState").anchoredPosition().x, 400 - bubbleW - 218);
    EXPECT_EQ(text("Right/Message/BubbleFrame/Content").alignment, TextAnchor::UpperRight);

    pending.sendFailed = true;
    // Turns the spinner away from zero first, as if it had stopped in mid-spin. Otherwise the
    // check that its angle is reset would pass without any reset.
    part("Right/SendState/Loading").transform().setLocalEulerAngles({0, 0, 90});
    row->UpdateView(pending, user(kSelf, "Me"));
    EXPECT_FALSE(part("Right/SendState/Loading").activeSelf());
    EXPECT_TRUE(part("Right/SendState/Failed").activeSelf());
    EXPECT_FLOAT_EQ(part("Right/SendState").getComponent<ChatAnimator>()->speed, 0);
    EXPECT_NEAR(part("Right/SendState/Loading").transform().localEulerAngles().z, 0, 1e-4);
    ASSERT_TRUE(es->ClickObject(part("Right/SendState/Failed")));
    ASSERT_EQ(seen<ReSendChatMessageEvent>(0).size(), 1u);
    // The click has to name the message by its pending id, 42, since a message that failed to send
    // was never confirmed by the server.
    EXPECT_EQ(seen<ReSendChatMessageEvent>(0)[0].quasiMessageId, 42);

    // The failure flag is still set here. Being no longer pending is enough to hide the whole send
    // state, whatever that flag says.
    pending.isQuasiMessage = false;
    row->UpdateView(pending, user(kSelf, "Me"));
    EXPECT_FALSE(part("Right/SendState").activeSelf()) << "a confirmed message has no send state";
}

TEST_F(MessageRow, AWideBroadcastScrollsAsOneBandANarrowOneIsCentred) {
    auto broadcast = [](const std::string& name) {
        CMessage m = CMessage::FromServer("PellixChat00202", 7, kNow, 0, ChannelKey(ChannelType::WORLD, "1"),
                                          MessageType::Broadcast);
        auto b = std::make_shared<BroadcastInfo>();
        b->broadcastContentKey = "PellixChat00202";
        b->broadcastType = BroadcastType::World;
        // The word fills the placeholder of the text behind the key, so its length decides whether
        // the line fits the mask: sixty letters overflow it, "Ann" does not.
        b->replaceWord.push_back(TextWord(name));
        m.broadcastInfo = b;
        return m;
    };
    float h = row->UpdateView(broadcast(std::string(60, 'a')));
    EXPECT_FLOAT_EQ(h, 60);
    EXPECT_TRUE(part("Broadcast").activeSelf());
    EXPECT_TRUE(part("Broadcast/Bg/World").activeSelf());
    EXPECT_FALSE(part("Broadcast/Bg/Guide").activeSelf());
    // The width is 683 less 40 on each side, which leaves 603. Only a text wider than this
    // scrolls.
    EXPECT_FLOAT_EQ(row->broadcastTextMaskWidth(), 683 - 40 - 40);
    ASSERT_TRUE(row->shouldPlayBroadcastAni());
    Text& t1 = text("Broadcast/Mask/Text1");
    const float real = t1.preferredWidth();
    EXPECT_GT(real, row->broadcastTextMaskWidth());
    // The second copy starts 50 after the end of the first, so the pattern repeats every real + 50
    // units and both copies must hold the same text.
    EXPECT_FLOAT_EQ(rect("Broadcast/Mask/Text2").anchoredPosition().x, real + 50);
    EXPECT_EQ(text("Broadcast/Mask/Text2").text, t1.text);
    // Fifty frames make a second, so the band moves 2 units a frame.
    frames(50); // 1 s
    EXPECT_NEAR(rect("Broadcast/Mask/Text1").anchoredPosition().x, -100, 1e-2) << "100 units a second";
    EXPECT_NEAR(rect("Broadcast/Mask/Text2").anchoredPosition().x, real + 50 - 100, 1e-2);
    // The first copy wraps round to the second's place: one band.
    seconds((real + 50) / 100.0 - 0.5);
    // The total run is 1 s plus (real + 50) / 100 - 0.5 s, half a second more than one full
    // period. The first copy has therefore wrapped and now follows the second.
    float x1 = rect("Broadcast/Mask/Text1").anchoredPosition().x;
    float x2 = rect("Broadcast/Mask/Text2").anchoredPosition().x;
    // The copies have swapped sides, so only their distance counts. The tolerance of 3 leaves room
    // for a step of 2 units at the wrap.
    EXPECT_NEAR(std::fabs(x2 - x1), real + 50, 3);

    row->UpdateView(broadcast("Ann"));
    EXPECT_FALSE(row->shouldPlayBroadcastAni());
    EXPECT_EQ(t1.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(t1.text, "Ann beat the boss");
    // The row was scrolling a moment ago. Had the animation carried on, ten frames would have
    // moved the text by 20 units.
    float still = rect("Broadcast/Mask/Text1").anchoredPosition().x;
    frames(10);
    EXPECT_FLOAT_EQ(rect("Broadcast/Mask/Text1").anchoredPosition().x, still);
}

TEST_F(MessageRow, ABroadcastWithoutItsInformationClearsTheRow) {
    // Drawing an ordinary message first gives the broken broadcast something to clear; on an empty
    // row the checks below would prove nothing.
    row->UpdateView(says("hi"), user(5, "Ann"));
    CMessage bare = CMessage::FromServer("x", 8, kNow, 0, ChannelKey(ChannelType::WORLD, "1"), MessageType::Broadcast);
    // A height of 0 tells the caller that nothing was drawn, and the row keeps no current message.
    EXPECT_FLOAT_EQ(row->UpdateView(bare), 0);
    EXPECT_FALSE(part("Left").activeSelf());
    EXPECT_FALSE(row->currentMsg());
}

TEST_F(MessageRow, InvitationCardsByTheirWordCount) {
    auto invite = [](int words) {
        CMessage m = CMessage::FromServer("{0} invites: {1}", 9, kNow, 5, ChannelKey(ChannelType::GUILD, "7"),
                                          MessageType::GuildInvite);
        GameInvite g;
        g.title = TextWord(std::string("Dragons"));
        g.clickTip = TextWord(std::string("Join"));
        g.backgroundImage = TextWord(std::string("bg"), 3, {}, true, std::string("guild_7"));
        for (int i = 0; i < words; ++i) g.content.push_back(TextWord("w" + std::to_string(i)));
        // The fifth word packs a colour and an outline width, joined by an underscore. The third
        // packs icon names and a colour, separated by bars. The guards keep the one-word
        // invitation from indexing past its end.
        if (words >= 5) g.content[4] = TextWord(std::string("#FF0000_2.5"));
        if (words >= 3) g.content[2] = TextWord(std::string("guild_7|guild_sub_1|#00FF00"));
        m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Invite(g));
        return m;
    };
    std::vector<std::string> invited;
    ExtendHook::RegisterGuildInviteHook([&](const std::string& id) { invited.push_back(id); });
    // The number of words picks the card: one word gives the older card, 360 high, and five give
    // the newer one, 396 high.
    EXPECT_FLOAT_EQ(row->UpdateView(invite(1), user(5, "Ann")), 360);
    EXPECT_TRUE(part("Left/Message/GuildInvite").activeSelf());
    EXPECT_EQ(text("Left/Message/GuildInvite/GuildInfo").text, "w0 invites: {1}") << "a placeholder without a word stays";
    EXPECT_FLOAT_EQ(row->UpdateView(invite(5), user(5, "Ann")), 396);
    EXPECT_TRUE(part("Left/Message/GuildInviteNew").activeSelf());
    EXPECT_FALSE(part("Left/Message/GuildInvite").activeSelf());
    EXPECT_EQ(text("Left/Message/GuildInviteNew/RecruitContent").text, "w1");
    EXPECT_EQ(text("Left/Message/GuildInviteNew/Member/Count").text, "w3");
    EXPECT_EQ(row->outlineColor(), "#FF0000");
    // The width in the word is 2.5, above the allowed range, so it is cut down to 1 before it
    // reaches both the row and the guild name.
    EXPECT_FLOAT_EQ(row->outlineWidth(), 1) << "clamped to 0..1";
    auto* name = dynamic_cast<RichText*>(&text("Left/Message/GuildInviteNew/GuildName"));
    ASSERT_TRUE(name);
    EXPECT_FLOAT_EQ(name->outlineWidth(), 1);
    // The sub icon is tinted with the last part of the third word; #00FF00 gives a full green
    // channel.
    Color sub = part("Left/Message/GuildInviteNew/GuildIcon/SubIcon").getComponent<Image>()->color;
    EXPECT_FLOAT_EQ(sub.g, 1);
    ASSERT_TRUE(es->ClickObject(part("Left/Message/GuildInviteNew/Bg")));
    EXPECT_EQ(invited, std::vector<std::string>{"guild_7"});
    // A row cleared for another message loses the card's outline.
    row->UpdateView(says("plain"), user(5, "Ann"));
    EXPECT_EQ(row->outlineColor(), "");
    // The guild name belongs to a card that is now hidden. It is checked through the pointer taken
    // earlier, because a leftover outline would show when the row next draws such a card.
    EXPECT_FLOAT_EQ(name->outlineWidth(), 0);
    // A width that is not finite changes nothing.
    CMessage nan = invite(5);
    // Edits a copy of the invitation and wraps it in a new extra, leaving the one built by invite
    // as it was.
    auto g = *nan.messageExtra->inviteInfo;
    g.content[4] = TextWord(std::string("#00FF00_nan"));
    nan.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Invite(g));
    row->UpdateView(nan, user(5, "Ann"));
    // The two halves of the word are judged separately: the colour is still taken, while the width
    // stays at the 0 left by the last clearing.
    EXPECT_EQ(row->outlineColor(), "#00FF00");
    EXPECT_FLOAT_EQ(row->outlineWidth(), 0);
}

TEST_F(MessageRow, ATitleWithNinetySecondsLeftGoesAtItsRefresh) {
    CUserInfo ann = user(5, "Ann");
    ann.title.text = "[Hero]";
    ann.title.expireTime = kNow + 90000;
    row->UpdateView(says("hi"), ann);
    EXPECT_EQ(text("Left/User/Name").text, "Ann[Hero]");
    EXPECT_EQ(TimeEventMgr::Count(), 1u);
    // The wall clock decides whether the title has expired, and the timer manager decides when the
    // row looks again, so both have to be moved, the clock first. At 89 s the title still has a
    // second left.
    wall->advanceMillis(89000);
    TimeEventMgr::Update(89);
    EXPECT_EQ(text("Left/User/Name").text, "Ann[Hero]");
    wall->advanceMillis(1500);
    // The total is now 90.5 s, just past the expiry. The refresh removes the title and schedules
    // no further one.
    TimeEventMgr::Update(1.5f);
    EXPECT_EQ(text("Left/User/Name").text, "Ann");
    EXPECT_EQ(TimeEventMgr::Count(), 0u);
    // Clearing the row takes a pending refresh away.
    ann.title.expireTime = kNow + 200000;
    row->UpdateView(says("hi"), ann);
    EXPECT_EQ(TimeEventMgr::Count(), 1u);
    row->UpdateView(kNow);
    EXPECT_EQ(TimeEventMgr::Count(), 0u);
}

// A loader that holds its answers until the test lets them go.
class Held : public ResourceCommandExector {
public:
    // Requests are kept in the order they were made, each with its success callback, so a test can
    // answer them late or out of order. The other asynchronous calls never answer at all.
    std::vector<std::pair<std::string, OnSuccess>> avatars;
    ChatAssetPtr GetResourceSync(const std::string&, ChatAssetType) override { return nullptr; }
    void GetResourceAsync(const std::string&, ChatAssetType, OnSuccess, OnFailed) override {}
    void GetAvatarAsync(const std::string& n, OnSuccess s, OnFailed) override { avatars.emplace_back(n, s); }
    void GetEmojiAsync(int, const std::string&, OnSuccess, OnFailed) override {}
    void GetGuildIconAsync(const std::string&, OnSuccess, OnFailed) override {}
    void GetEmojiAtlasAsync(const std::string&, OnSuccess, OnFailed) override {}
};

// The sprite and the asset around it share one name, so an assertion on the icon's sprite shows
// which request it came from.
ChatAssetPtr spriteAsset(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    auto a = std::make_shared<ChatAsset>();
    a->type = ChatAssetType::Sprite;
    a->name = name;
    a->object = s;
    return a;
}

TEST_F(MessageRow, AnAvatarThatArrivesAfterTheRowMovedOnIsDropped) {
    auto held = std::make_shared<Held>();
    // The loader has to be in place before the first UpdateView, since drawing a message is what
    // requests the avatar.
    ResourceManage::SetExector(held);
    row->UpdateView(says("one"), user(5, "Ann"));
    row->UpdateView(says("two"), user(6, "Bob"));
    ASSERT_EQ(held->avatars.size(), 2u);
    auto* icon = part("Left/User/Avatar/AvatarIcon").getComponent<CircleImage>();
    // Ann's request is answered after the row was redrawn for Bob. The callback must notice that
    // the row has moved on, or a scrolled list would show wrong faces.
    held->avatars[0].second(spriteAsset("avatar_5"));
    EXPECT_FALSE(icon->sprite) << "Ann's avatar came for a row that shows Bob";
    held->avatars[1].second(spriteAsset("avatar_6"));
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "avatar_6");
}

TEST_F(MessageRow, ExtraViewsAddTheirHeightAndUnknownTypesSayUnsupported) {
    CMessage rescue = says("{0}", 5);
    rescue.messageType = MessageType::LandRescue;
    rescue.messageExtra = std::make_shared<MessageExtra>(MessageExtra::ReplaceWords({TextWord(std::string("Save me"))}));
    float h = row->UpdateView(rescue, user(5, "Ann"));
    EXPECT_FLOAT_EQ(h, 150) << "a one-line bubble keeps the row; the button sits on its edge";
    EXPECT_EQ(text("Left/Message/BubbleFrame/Content").text, "Save me");
    // Extra views are filed under the name of their message type, and the object pool uses the
    // same key.
    ASSERT_EQ(row->itemExtraObjs().count("LandRescue"), 1u);
    GameObject* view = row->itemExtraObjs().at("LandRescue").get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->transform().parent(), row->transform().find("Left/Message"));
    // The view goes back to the pool when the row is drawn again, and comes from it next time.
    row->UpdateView(kNow);
    EXPECT_EQ(CommonUIHandle::ObjPoolCount("LandRescue"), 1u);
    EXPECT_FALSE(view->activeSelf());
    row->UpdateView(rescue, user(5, "Ann"));
    // Getting the same pointer back proves reuse: the pooled view was taken out again and no
    // second one was built, which is also why the pool count returns to 0.
    EXPECT_EQ(row->itemExtraObjs().at("LandRescue").get(), view);
    EXPECT_EQ(CommonUIHandle::ObjPoolCount("LandRescue"), 0u);

    // A type the row has no view for still draws a normal bubble with a fallback text, so the
    // message takes its place in the list, and the type is logged.
    CMessage odd = says("?", 5);
    odd.messageType = MessageType::Flag;
    row->UpdateView(odd, user(5, "Ann"));
    EXPECT_EQ(text("Left/Message/BubbleFrame/Content").text, "Unsupported");
    EXPECT_TRUE(log.contains("Unknown message type: Flag"));
}

TEST_F(MessageRow, ATranslationFromAnotherThreadShowsUnderTheBubbleNextFrame) {
    row->UpdateView(says("bonjour"), user(5, "Ann"));
    // The join guarantees that the text has been handed over before the next check. The part is
    // still hidden then, because the widgets are only changed when the row's own frame runs.
    std::thread([this] { row->SetAddTranslateMessage("hello"); }).join();
    EXPECT_FALSE(part("Left/Message/BubbleFrameTrans").activeSelf());
    int rebuilds = 0;
    EventManage::RegisterEvent<ForceRebuildLayoutEvent>(
        Delegate<void(const ForceRebuildLayoutEvent&)>::from([&](const ForceRebuildLayoutEvent&) { ++rebuilds; }));
    frames(1);
    ASSERT_TRUE(part("Left/Message/BubbleFrameTrans").activeSelf());
    EXPECT_EQ(text("Left/Message/BubbleFrameTrans/Content").text, "hello");
    RectTransform& trans = rect("Left/Message/BubbleFrameTrans");
    RectTransform& bubble = rect("Left/Message/BubbleFrame");
    // Positions grow upwards, so the translation's y is the bubble's minus the bubble's height and
    // a gap of 10.
    EXPECT_FLOAT_EQ(trans.anchoredPosition().y, bubble.anchoredPosition().y - bubble.sizeDelta().y - 10);
    EXPECT_FLOAT_EQ(rowHeight(), 150 + trans.sizeDelta().y);
    EXPECT_FLOAT_EQ(row->currentSizeY(), rowHeight());
    // The row changed its height outside UpdateView, so nobody received a new return value. One
    // rebuild event lets the surrounding layout catch up.
    EXPECT_EQ(rebuilds, 1);
    // A second text replaces the first: the row grows only by the difference.
    row->SetAddTranslateMessage("hello again and again and again and again and again and again and again");
    frames(1);
    // trans is a reference and now gives the second text's size. If the first height were not
    // taken off before the second is added, the row would be too tall by exactly that amount.
    EXPECT_FLOAT_EQ(rowHeight(), 150 + trans.sizeDelta().y);
}

TEST_F(MessageRow, SeparatorsShowTheTimeInTheDevicesZone) {
    // The offset is in minutes: 120 turns 10:00 into the 12:00:00 expected below.
    wall->setOffset(120);
    float h = row->UpdateView(kNow);
    EXPECT_FLOAT_EQ(h, 60);
    EXPECT_EQ(text("Timestamp/Time").text, "05/01/2024 12:00:00");
    EXPECT_EQ(row->currentTimestamp(), kNow);
    EXPECT_FLOAT_EQ(rect("Timestamp/Bg").sizeDelta().x, text("Timestamp/Time").preferredWidth() + 40);
    row->UpdateView(says("after"), user(5, "Ann"));
    // -1 means that the row is not showing a separator. A reused row must reset it, or it would
    // pass for the separator it used to be.
    EXPECT_EQ(row->currentTimestamp(), -1);
}

} // namespace
} // namespace zq::parlo
