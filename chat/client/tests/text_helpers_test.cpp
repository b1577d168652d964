#include "chat/client/c_command.h"
#include "chat/client/c_event_manager.h"
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_call.h"
#include "chat/client/extend_hook.h"
#include "chat/client/extend_interface.h"
#include "chat/client/resource_exector.h"
#include "chat/client/resource_manage.h"
#include "chat/client/system_controller.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"

#include <gtest/gtest.h>

namespace zq::parlo {
namespace {

class ChatText : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        ExtendHook::Reset();
        ExtendCall::ClearTestMultiLanguage();
        EventManage::Clear();
        UserData::SetSelfUserId(9);
    }
    void TearDown() override {
        ExtendHook::Reset();
        EventManage::Clear();
        resetSingletons();
    }
};

TEST_F(ChatText, EmojiCodesBecomeSpriteTags) {
    struct Case {
        std::string in, out;
        bool warns;
    } cases[] = {
        {"hi[emoji_icon_12]!", "hi<sprite=11>!", false},
        {"[emoji_icon_5]", " <sprite=4>", false},
        {"[emoji_icon_0]", " <sprite=-1>", false},
        {"[emoji_icon_x1]", "[emoji_icon_x1]", true},
        {"[emoji_icon_40000]", "[emoji_icon_40000]", true},
        {"a[emoji_icon_2", "a[emoji_icon_2", false}, // no closing ']': kept as typed
        {"plain", "plain", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        std::string t = c.in;
        CommonUIHandle::CheckAndReplaceTextSprite(t);
        EXPECT_EQ(t, c.out) << c.in;
        EXPECT_EQ(log.contains("replace text sprite error: "), c.warns) << c.in;
    }
    struct Send {
        std::string typed, sent;
    } sends[] = {
        {"no tags", "no tags"},
        {"a<sprite=3>b", "a[emoji_icon_4]b"},
        {"<sprite=0><sprite=1>", "[emoji_icon_1][emoji_icon_2]"},
        {"x<sprite=abc>y", "x<sprite=abc>y"},
        {"x<sprite=40000>y", "x<sprite=40000>y"},
        {"x<sprite=2", "x<sprite=2"},
    };
    for (const auto& s : sends) EXPECT_EQ(SendChatMessage::HandleMessage(s.typed), s.sent) << s.typed;
}

TEST_F(ChatText, MentionsWordsChannelNamesAndLimits) {
    CMessage m =
        CMessage::FromServer("Hi [@], look", 1, 1, 9, ChannelKey(ChannelType::WORLD), MessageType::Text);
    m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Mentions({{5, "Ann"}}));
    std::string t = m.message;
    CommonUIHandle::CheckAndReplaceAtInfo(t, m);
    EXPECT_EQ(t, "Hi <color=#40A622>@Ann</color>, look");
    t = "Hi @Ann";
    CommonUIHandle::CheckAndReplaceAtInfo(t, m);
    EXPECT_EQ(t, "Hi <color=#40A622>@Ann</color>");

    // Another user's tags are escaped before the client adds its own.
    CMessage other =
        CMessage::FromServer("<b>x</b>", 2, 1, 5, ChannelKey(ChannelType::WORLD), MessageType::Text);
    t = other.message;
    CommonUIHandle::ApplyDisplayRewrites(t, other);
    EXPECT_EQ(t.find("<b>"), std::string::npos);

    TextWord w("T", 1, "C", true, "P");
    EXPECT_EQ(CommonUIHandle::MessageExtraTextWordToString(w), "<color=C><link=\"P\">T</link></color>");
    EXPECT_EQ(CommonUIHandle::MessageExtraTextWordToString(TextWord("crown", 3)), "<sprite name=\"crown\">");

    // Key-and-words: remote texts are patterns, never format strings.
    ExtendHook::RegisterGetLangCustomHandle([](const std::string& k) -> std::optional<std::string> {
        if (k == "K") return std::string("%, then % and {7} {x} {");
        return std::nullopt;
    });
    CMessage words = CMessage::FromServer("K", 3, 1, 5, ChannelKey(ChannelType::WORLD), MessageType::Text);
    words.messageExtra =
        std::make_shared<MessageExtra>(MessageExtra::ReplaceWords({TextWord("a"), TextWord("b")}));
    t = words.message;
    CommonUIHandle::CheckAndReplaceWord(t, words);
    EXPECT_EQ(t, "a, then b and {7} {x} {");
    CMessage first = words;
    first.message = "{0}";
    t = first.message;
    CommonUIHandle::CheckAndReplaceWord(t, first);
    EXPECT_EQ(t, "a");

    ChannelKey fr(ChannelType::LANGUAGE), en(ChannelType::LANGUAGE);
    fr.extraInfo = "FR";
    en.extraInfo = "EN";
    ExtendCall::TestInitMultiLanguage();
    EXPECT_EQ(CommonUIHandle::ChannelKeyToChannelName(CChannelInfo(fr)), "语言频道");
    EXPECT_EQ(CommonUIHandle::ChannelKeyToChannelName(CChannelInfo(en)), "英语-世界频道");
    EXPECT_EQ(CommonUIHandle::ChannelKeyToChannelName(
                  CChannelInfo(ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{77}))),
              "私聊");
    EXPECT_EQ(CommonUIHandle::ChannelKeyToChannelName(CChannelInfo(ChannelKey(ChannelType::WORLD))),
              "本区频道");

    int tips = 0;
    auto onTip = Delegate<void(const CreateTipEvent&)>::from([&](const CreateTipEvent& e) {
        ++tips;
        EXPECT_EQ(e.tipText, "你输入的文本过长，无法发送");
    });
    EventManage::RegisterEvent(onTip);
    EXPECT_FALSE(
        CommonUIHandle::CheckSendMessageLimit(std::string(200, 'a'), MessageType::Text, ChannelType::WORLD));
    EXPECT_TRUE(
        CommonUIHandle::CheckSendMessageLimit(std::string(201, 'a'), MessageType::Text, ChannelType::WORLD));
    std::string han;
    for (int i = 0; i < 200; ++i) han += "字"; // 200 code units in UTF-16
    EXPECT_FALSE(CommonUIHandle::CheckSendMessageLimit(han, MessageType::Text, ChannelType::WORLD));
    EXPECT_EQ(tips, 1);
}

TEST_F(ChatText, SplitTextKeepsEmptyPiecesAndAnEmptySeparatorSplitsNothing) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text, sep;
        V pieces;
    } cases[] = {{"a|b|c", "|", {"a", "b", "c"}}, {"a||b", "|", {"a", "", "b"}}, {"|a|", "|", {"", "a", ""}},
                 {"", "|", {""}}, {"land_7_12", "_", {"land", "7", "12"}}, {"a--b", "--", {"a", "b"}},
                 {"abc", "", {"abc"}}};
    for (const Case& c : cases) EXPECT_EQ(CommonUIHandle::SplitText(c.text, c.sep), c.pieces) << c.text;
}

TEST_F(ChatText, LookupTurnsPercentIntoPlaceholders) {
    ExtendHook::RegisterGetLangCustomHandle([](const std::string& k) -> std::optional<std::string> {
        if (k == "one") return std::string("a%b");
        if (k == "two") return std::string("%%");
        if (k == "none") return std::string("plain");
        if (k == "PellixChat00081") return std::string("host text");
        return std::nullopt;
    });
    struct Case {
        std::string key, text;
    } cases[] = {{"one", "a{0}b"}, {"two", "{0}{1}"}, {"none", "plain"},
                 {"missing", ""},  {"{0}", "{0}"},    {"PellixChat00081", "host text"}};
    for (const auto& c : cases) EXPECT_EQ(ExtendCall::GetLangCustom(c.key), c.text) << c.key;
    ExtendCall::TestInitMultiLanguage();
    EXPECT_EQ(ExtendCall::GetLangCustom("PellixChat00081"), "{0}秒后可再次发言");
    ExtendHook::Reset();
    ExtendCall::ClearTestMultiLanguage();
    EXPECT_EQ(ExtendCall::GetLangCustom("one"), "");
    EXPECT_FALSE(ExtendHook::CheckSendMessageLimit("x", MessageType::Text, ChannelType::WORLD));
}

TEST_F(ChatText, RedAndBlueTotals) {
    std::vector<std::pair<int, int>> reports;
    ExtendHook::RegisterRedDotEvent([&](int r, int b) { reports.emplace_back(r, b); });
    ChannelKey priv(ChannelType::PRIVATE_CHAT, std::int64_t{5}), world(ChannelType::WORLD, "1");
    SettingData::AddChannels({{world, CChannelInfo(world)}});
    MessageSet set;
    for (int i = 1; i <= 5; ++i) {
        auto m = CMessage::FromServer("m", i, i, 5, world, MessageType::Text);
        if (i <= 2) m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Mentions({{9, "me"}}));
        set.insert(CloneMessage(m));
    }
    MessageData::AddMessageData({{world, set}});
    struct Step {
        ChannelKey channel;
        bool state;
        int count;
        std::size_t reportsAfter;
        std::pair<int, int> totals;
    } steps[] = {
        {priv, true, 3, 1, {3, 0}},
        {world, true, 5, 2, {5, 3}},
        {world, true, 5, 2, {5, 3}}, // nothing changed: no report
        {world, true, 6, 3, {5, 4}}, // the count moved while the state stayed: reported
    };
    for (const auto& s : steps) {
        SystemController::HandleRedDot(s.channel, s.state, s.count);
        EXPECT_EQ(reports.size(), s.reportsAfter);
        EXPECT_EQ(SystemController::Totals(), s.totals);
    }
}

// The facade's last-message query reads the channel's own record, whose last
// message keeps its extra: the mentions come back coloured.
TEST_F(ChatText, TheLastMessageShowsItsMentionsInColour) {
    ChannelKey world(ChannelType::WORLD, "1");
    SettingData::AddChannels({{world, CChannelInfo(world)}});
    struct Case {
        std::string text;
        std::int64_t sender;
        std::string shown;
    } cases[] = {
        {"hey @Rex", 5, "hey <color=#40A622>@Rex</color>"},
        {"[@] look", 5, "<color=#40A622>@Rex</color> look"},
        {"hey @Rex", 9, "hey <color=#40A622>@Rex</color>"}, // the own user's text too
    };
    for (const auto& c : cases) {
        auto m = CMessage::FromServer(c.text, 1, 1, c.sender, world, MessageType::Text);
        m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::Mentions({{7, "Rex"}}));
        SettingData::UpdateChannelLastMessage(world, CloneMessage(m), false);
        auto last = ExtendInterface::GetChannelLastMessage(ChannelType::WORLD);
        ASSERT_TRUE(last) << c.text;
        EXPECT_EQ(last->content, c.shown) << c.text;
    }
}

TEST_F(ChatText, HostEventsAreRemovedByTheHandlerThatWasRegistered) {
    std::vector<std::string> got;
    auto a = ExtendInterface::ExtendEvent::from([&](const std::string& p) { got.push_back("a " + p); });
    auto b = ExtendInterface::ExtendEvent::from([&](const std::string& p) { got.push_back("b " + p); });
    ExtendInterface::RegisterExtendEvent(1, a);
    ExtendInterface::RegisterExtendEvent(1, b);
    ExtendInterface::RegisterExtendEvent(2, a);
    ExtendInterface::TriggerEvent(1, "x");
    ExtendInterface::UnRegisterExtendEvent(1, a);
    ExtendInterface::UnRegisterExtendEvent(3, a); // no chain of that type: nothing
    ExtendInterface::TriggerEvent(1, "y");
    ExtendInterface::TriggerEvent(2, "z");
    ExtendInterface::UnRegisterExtendEvent(1, b);
    ExtendInterface::UnRegisterExtendEvent(1, b); // already gone
    ExtendInterface::TriggerEvent(1, "w");
    EXPECT_EQ(got, (std::vector<std::string>{"a x", "b x", "b y", "a z"}));
    ExtendInterface::ClearExtendEvents();
}

TEST_F(ChatText, TheHostsResourceLoaderIsInstalledThroughTheFacade) {
    auto host = std::make_shared<ResourceExector>();
    ExtendInterface::SetResourceCommandExector(host);
    EXPECT_EQ(ResourceManage::GetExector(), host);
    ExtendInterface::SetResourceCommandExector(nullptr);
    EXPECT_EQ(ResourceManage::GetExector(), host) << "null changes nothing";
    EXPECT_NE(ResourceManage::DefaultExector(), host);
    ResourceManage::Reset();
}

TEST_F(ChatText, LegacyEventsAndResourceNames) {
    int a = 0;
    CEventManager::SendEvent(CEventType::SEND_MESSAGE); // nothing registered
    auto h = CEventManager::Handle::from([&] { ++a; });
    auto thrower = CEventManager::Handle::from([] { throw std::runtime_error("x"); });
    CEventManager::RegisterEvent(CEventType::SEND_MESSAGE, thrower);
    CEventManager::RegisterEvent(CEventType::SEND_MESSAGE, h);
    EXPECT_THROW(CEventManager::SendEvent(CEventType::SEND_MESSAGE), std::runtime_error);
    EXPECT_EQ(a, 0);
    CEventManager::UnRegisterEvent(CEventType::SEND_MESSAGE, thrower);
    CEventManager::SendEvent(CEventType::SEND_MESSAGE);
    EXPECT_EQ(a, 1);
    CEventManager::Clear();

    EXPECT_TRUE(ResourceManage::IsSafeResourceName("avatar_frame_12"));
    EXPECT_FALSE(ResourceManage::IsSafeResourceName("../x"));
    EXPECT_FALSE(ResourceManage::IsSafeResourceName(""));
    std::string failed;
    ResourceManage::GetEmojiAsync(
        0, "a/b", [](ChatAssetPtr) {}, [&](const std::string& e) { failed = e; });
    EXPECT_EQ(failed, "bad resource name");

    auto& r = ResourceExector::Instance();
    r.loadConfig(R"({"Emoji":{"smile":"emoji_smile"},"Common":{"Row":"Empty"}})");
    int loads = 0;
    r.SetAssetLoader([&](ChatAssetType, const std::string&, ResourceCommandExector::OnSuccess,
                         ResourceCommandExector::OnFailed) { ++loads; });
    r.GetEmojiAsync(
        0, "frown", [](ChatAssetPtr) {}, [&](const std::string& e) { failed = e; });
    EXPECT_EQ(failed, "Get Emoji failed: miss key= frown");
    r.GetResourceAsync(
        "Row", ChatAssetType::GameObject, [](ChatAssetPtr) {}, [&](const std::string& e) { failed = e; });
    EXPECT_EQ(failed, "Parlo GetResourceAsync Empty: name= Row");
    EXPECT_EQ(loads, 0);
    r.GetEmojiAsync(
        3, "smile", [](ChatAssetPtr) {}, [](const std::string&) {});
    EXPECT_EQ(loads, 1);
    r.loadConfig("not json");
    EXPECT_TRUE(r.resourceMap().empty());
    r.SetAssetLoader(nullptr);
}

} // namespace
} // namespace zq::parlo
