/*
 * Checks the channel list against the packaged layout: which rows there are, in what order, and
 * what they show. A test hands the list events through its setters, as init does for the opening
 * channels, runs a frame, and then reads the rows back. The frame matters, because the
 * expectations are on what the list has drawn, not on what it was told. Requests the list makes of
 * the data layer end up in wrap, and taps on rows in clicked.
 */
#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/channel_scroll_show.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "platform/ui/image.h"

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;
using testing::RecordingDataWrap;

const ChannelKey kWorld(ChannelType::WORLD, "1");
const ChannelKey kGuild(ChannelType::GUILD, "7");

// The code goes both into the id and into extraInfo: "EN" gives the id "LEN".
ChannelKey language(const std::string& code) {
    ChannelKey k(ChannelType::LANGUAGE, "L" + code);
    k.extraInfo = code;
    return k;
}

CUserInfo person(std::int64_t id, std::string name, std::string avatar) {
    CUserInfo u;
    u.userId = id;
    u.userName = std::move(name);
    u.avatarId = std::move(avatar);
    return u;
}

class ChannelList : public ChatWindowFixture {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        wrap = std::make_shared<RecordingDataWrap>();
        // The recorder is installed before the list is spawned, so requests from the first draw
        // are counted too.
        DataController::Init(wrap);
        GameObject& g = spawn("Main/Channel/ChannelList");
        list = g.getComponent<ChannelScrollShow>();
        ASSERT_TRUE(list);
        list->onChannelClick = [this](const ChannelKey& k) { clicked.push_back(k); };
    }
    void TearDown() override {
        // The data layer is closed while the engine and the singletons of the base fixture still
        // exist.
        DataController::Exit();
        ChatWindowFixture::TearDown();
    }
    static CChannelInfo info(const ChannelKey& k, const std::string& name = "") {
        CChannelInfo c(k);
        c.channelName = name;
        return c;
    }
    // n messages from Ann in the channel's store, the last as the record's last line.
    static CChannelInfo withMessages(const ChannelKey& k, int n, const std::string& text = "hello") {
        MessageSet set;
        for (int i = 1; i <= n; ++i)
            set.insert(std::make_shared<CMessage>(CMessage::FromServer(text, i, kNow + i, 5, k, MessageType::Text)));
        MessageData::AddMessageData(k, set, false);
        CChannelInfo c(k);
        // A copy of the newest message in the set; n must be at least 1, as an empty set has no
        // last element.
        c.lastMessage = std::make_shared<CMessage>(**set.rbegin());
        c.lastMessageSendName = "Ann";
        return c;
    }
    // Infos are keyed by channel, so of two with the same key the later one stays.
    void init(std::vector<CChannelInfo> channels) {
        InitChannelEvent e;
        for (auto& c : channels) e.channelInfos[c.channel] = c;
        list->SetInitView(e);
        frames(1);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto* r : list->rows()) out.push_back(r->channelName()->text);
        return out;
    }
    std::shared_ptr<RecordingDataWrap> wrap;
    ChannelScrollShow* list = nullptr;
    std::vector<ChannelKey> clicked;
};

TEST_F(ChannelList, UnreadCountsShowInARedOrGreenDotUpToNinetyEight) {
    struct Case {
        ChannelKey key;
        int messages;
        bool red;
        std::string count;
    };
    const Case cases[] = {{kGuild, 98, true, "98"},
                          {ChannelKey(ChannelType::GUILD, "8"), 99, true, "99+"},
                          {kWorld, 3, false, "3"},
                          {ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{5}), 1, true, "1"}};
    UserData::AddUserInfo(5, person(5, "Ann", "avatar_1"));
    // Each case has a list of its own, destroyed at the end, so no row of an earlier case is
    // counted. The step lies between 98, shown as it is, and 99, shown as "99+".
    for (const auto& c : cases) {
        GameObject& g = spawn("Main/Channel/ChannelList");
        auto* l = g.getComponent<ChannelScrollShow>();
        InitChannelEvent e;
        e.channelInfos[c.key] = withMessages(c.key, c.messages);
        l->SetInitView(e);
        frames(1);
        ChannelItemShow* row = l->rowOf(c.key);
        ASSERT_TRUE(row) << c.count;
        EXPECT_EQ(row->redDot()->activeSelf(), c.red) << c.count;
        EXPECT_EQ(row->greenDot()->activeSelf(), !c.red) << c.count;
        EXPECT_EQ(row->dotText(), c.count);
        destroyImmediate(g);
    }
    // Nothing unread: no dot.
    const ChannelKey read(ChannelType::GUILD, "9");
    CChannelInfo none = withMessages(read, 2);
    // The mark equals the number of the newer of the two messages, so both are read.
    none.readMark = 2;
    AddNewChannelEvent add;
    add.newChannelKey = read;
    add.channelInfo = none;
    list->SetAddNewChannel(add);
    frames(1);
    ASSERT_TRUE(list->rowOf(read));
    EXPECT_EQ(list->rowOf(read)->dotText(), "");
}

TEST_F(ChannelList, OnePerTypeRowsComeInTheirFixedOrder) {
    init({info(kWorld, "World"), info(kGuild, "Guild")});
    EXPECT_EQ(names(), (std::vector<std::string>{"World", "Guild"}));
    AddNewChannelEvent add;
    add.newChannelKey = language("EN");
    add.channelInfo = info(add.newChannelKey);
    list->SetAddNewChannel(add);
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"English", "World", "Guild"})) << "a late language row goes first";
    // A second language takes over the row.
    add.newChannelKey = language("FR");
    add.channelInfo = info(add.newChannelKey);
    list->SetAddNewChannel(add);
    frames(1);
    // The fixture's texts name only the English channel, so French falls back to the general
    // "Language".
    EXPECT_EQ(names(), (std::vector<std::string>{"Language", "World", "Guild"}));
    EXPECT_TRUE(list->rowOf(language("FR")));
    EXPECT_FALSE(list->rowOf(language("EN")));
    EXPECT_EQ(list->rows().size(), 3u);
}

TEST_F(ChannelList, ADeletedWorldChannelComesBackWhenAddedAgain) {
    init({info(kWorld, "World"), info(kGuild, "Guild")});
    DeleteChannelEvent del;
    del.channel = kWorld;
    list->SetDeleteChannel(del);
    frames(2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Guild"}));
    AddNewChannelEvent add;
    // The id differs from the deleted one; the row still comes back ahead of the guild's.
    add.newChannelKey = ChannelKey(ChannelType::WORLD, "2");
    add.channelInfo = info(add.newChannelKey, "World 2");
    list->SetAddNewChannel(add);
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"World 2", "Guild"}));
}

TEST_F(ChannelList, ARowSlidSixtyOpensFiftyCloses) {
    const ChannelKey pc(ChannelType::PRIVATE_CHAT, std::int64_t{5});
    UserData::AddUserInfo(5, person(5, "Ann", "avatar_1"));
    init({info(kWorld, "World"), info(pc)});
    ChannelItemShow* row = list->rowOf(pc);
    ASSERT_TRUE(row);
    PointerEventData e;
    EXPECT_FALSE(list->CheckDragItem(e));
    // The press has to land on the row's front part, so the point is the centre of its rectangle
    // on screen.
    es->PointerDown([&] {
        Rect r = row->transform().find("Main")->gameObject().getComponent<RectTransform>()->screenRect();
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    }());
    EXPECT_TRUE(list->CheckDragItem(e)) << "a pressed private chat can slide";
    // Sixty of the hundred is past the turning point, so the row runs on to 100 when let go.
    list->HorizontalDragChannel(60);
    list->HorizontalDragChannelEnd();
    EXPECT_TRUE(row->showOption());
    EXPECT_FLOAT_EQ(row->mainX(), 100);
    EXPECT_FALSE(list->CheckDragItem(e));
    // Back to closed, then fifty out: not enough to open, so letting go returns it to 0.
    row->HorizontalDrag(-100);
    row->HorizontalDrag(50);
    row->HorizontalDragEnd();
    EXPECT_FALSE(row->showOption());
    EXPECT_FLOAT_EQ(row->mainX(), 0);
    // The delete button leaves the chat.
    row->HorizontalDrag(100);
    ASSERT_TRUE(es->ClickObject(row->transform().find("Option/Delete")->gameObject()));
    EXPECT_EQ(wrap->count("exit"), 1);
}

TEST_F(ChannelList, AnUnknownPartnerIsSearchedOnceAndShownWhenKnown) {
    const ChannelKey pc(ChannelType::PRIVATE_CHAT, std::int64_t{8});
    init({info(pc)});
    UpdateChannelEvent up;
    up.channel = pc;
    up.channelInfo = info(pc);
    // The update redraws a row whose partner is still unknown, the moment a second search could go
    // out.
    list->SetUpdateView(up);
    frames(1);
    // Neither a stored name nor a host text is behind this title; it stands in until the partner
    // is known.
    EXPECT_EQ(list->rowOf(pc)->channelName()->text, "私聊");
    EXPECT_EQ(wrap->count("search 8"), 1) << "one search while the first is out";
    UserData::AddUserInfo(8, person(8, "Dee", "avatar_2"));
    list->SetUpdateView(up);
    frames(1);
    EXPECT_EQ(list->rowOf(pc)->channelName()->text, "Dee");
    EXPECT_EQ(wrap->count("search 8"), 1);
}

TEST_F(ChannelList, RefreshesOfOneChannelInAFrameCoalesce) {
    init({info(kGuild, "Guild")});
    int titles = 0;
    // Hooked up after init, so only title updates from the three refreshes are counted.
    list->UpdateChatTitleArea = [&] { ++titles; };
    SettingData::SetChannel(kGuild);
    for (const char* name : {"G1", "G2", "G3"}) {
        UpdateChannelEvent up;
        up.channel = kGuild;
        up.channelInfo = info(kGuild, name);
        list->SetUpdateView(up);
    }
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"G3"}));
    EXPECT_EQ(titles, 1);
}

TEST_F(ChannelList, TheLastLineIsTrimmedAndTheSelectedRowHighlighted) {
    // Blanks at both ends go and the sender's name is put in front, giving "Ann: spaced out".
    CChannelInfo g = withMessages(kGuild, 1, "   spaced out   ");
    g.channelName = "Guild";
    SettingData::SetChannel(kWorld);
    init({info(kWorld, "World"), g});
    EXPECT_EQ(list->rowOf(kGuild)->lastMessage()->text, "Ann: spaced out");
    EXPECT_EQ(list->selectedRow(), list->rowOf(kWorld)) << "the world channel is selected at start";
    EXPECT_FLOAT_EQ(list->rowOf(kWorld)->channelName()->color.r, 0.3803f);
    SettingData::SetChannel(kGuild);
    // The call carries no key: the list takes the new channel from SettingData, so that has to be
    // set first.
    list->SetSwitchChannel();
    frames(1);
    EXPECT_EQ(list->selectedRow(), list->rowOf(kGuild));
    EXPECT_FLOAT_EQ(list->rowOf(kWorld)->channelName()->color.r, 1);
    // A tap on a row asks for its channel.
    ASSERT_TRUE(es->ClickObject(list->rowOf(kGuild)->transform().find("Main")->gameObject()));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], kGuild);
}

} // namespace
} // namespace zq::parlo
