/*
 * Checks the pure conversions between wire data and client types, without opening a connection.
 * Channel ids are converted in both directions, message types and languages are mapped, extras are
 * serialised and parsed back, and sender records become user info. Two conversions depend on
 * shared state: incoming private ids need the own user id in UserData, and outgoing ids need the
 * base info in NetDataWrap. The tests that touch this state reset the singletons before and after.
 */
#include "chat/client/data/user_data.h"
#include "chat/protocol/datawrap/common_handle.h"
#include "chat/protocol/datawrap/net_data_wrap.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"

#include <gtest/gtest.h>

namespace zq::parlo {
namespace {

// Builds the expected language key. extraInfo has to be set by hand, and it holds the wire type's
// name, which is what ChannelKeyToServerId parses on the way back.
ChannelKey lang(const char* id, const char* extra) {
    ChannelKey k(ChannelType::LANGUAGE, id);
    k.extraInfo = extra;
    return k;
}

TEST(ChatConversions, WireChannelsToKeys) {
    resetSingletons();
    // World and guild ids split at the first underscore after the prefix, so "C1001_abc_def" keeps
    // "abc_def" whole. A private id yields the other participant: for self 9, "P1001_5_9" gives 5
    // and "P1001_9_12" gives 12, while "P1001_7_7" seen by 7 gives 7. A private id with a
    // non-numeric part, or with one or three user parts, gives an UNKNOWN key and a log line.
    struct Case {
        std::int64_t self;
        int type;
        std::string id;
        ChannelKey key;
        const char* line; // expected log fragment, or null
    } cases[] = {
        {9, 1, "C1001_abc_def", ChannelKey(ChannelType::WORLD, "abc_def"), nullptr},
        {9, 2, "C1001_g7", ChannelKey(ChannelType::GUILD, "g7"), nullptr},
        {9, -1, "P1001_5_9", ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{5}), nullptr},
        {9, -1, "P1001_9_12", ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{12}), nullptr},
        {7, -1, "P1001_7_7", ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{7}), nullptr},
        {9, -1, "P1001_x_9", ChannelKey(ChannelType::UNKNOWN), "解析私聊ID失败: "},
        {9, -1, "P1001_5", ChannelKey(ChannelType::UNKNOWN), "错误的私聊ID"},
        {9, -1, "P1001_5_9_1", ChannelKey(ChannelType::UNKNOWN), "错误的私聊ID"},
        {9, 0, "x", ChannelKey(ChannelType::UNKNOWN), "未定义的频道"},
        {9, 7, "y", ChannelKey(ChannelType::UNKNOWN), "未定义的频道"},
        {9, 101, "L1", lang("L1", "ZH_CN"), nullptr},
        {9, 102, "L2", lang("L2", "EN"), nullptr},
        {9, 103, "L3", lang("L3", "FR"), nullptr}, // every language type is a language channel
        {9, 104, "L4", lang("L4", "DE"), nullptr},
        {9, 105, "L5", lang("L5", "PT"), nullptr},
        {9, 106, "L6", lang("L6", "RU"), nullptr},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so lines logged by an earlier one cannot satisfy or spoil
        // this one.
        LogCapture log;
        // Must be set before the conversion, which compares it with both ids of a private channel.
        UserData::SetSelfUserId(c.self);
        EXPECT_EQ(CommonHandle::ServerToClientChannel(c.type, c.id), c.key) << c.id;
        // A case with no expected fragment must log nothing at all, so a stray warning on a good
        // id fails the test too.
        if (c.line) EXPECT_TRUE(log.contains(c.line)) << c.id;
        else EXPECT_EQ(log.entries().size(), 0u) << c.id;
    }
    // A world id with no underscore throws, unlike the malformed private ids above, which are
    // logged and come back as UNKNOWN.
    EXPECT_THROW(CommonHandle::ServerToClientChannel(1, "C1001"), MalformedRecord);
    resetSingletons();
}

TEST(ChatConversions, KeysToWireIdsAndTypeMaps) {
    resetSingletons();
    auto& w = NetDataWrap::Instance();
    // App 9 and user 42 supply the numbers in the expected ids below. No connection is made, since
    // SetBaseInfo only stores its arguments.
    w.SetBaseInfo("ws://x", 9, 42, 1, "EN", nullptr);
    // The private case stores only the other user, 7; ordering 7 and 42 gives "P9_7_42". The two
    // language cases differ only in letter case: "en" loses the type but keeps the id "L". An
    // UNKNOWN key gives an empty id.
    struct Case {
        ChannelKey key;
        std::string id;
        NetChannelType type;
    } cases[] = {
        {ChannelKey(ChannelType::WORLD, "1"), "C9_1", NetChannelType::WORLD},
        {ChannelKey(ChannelType::GUILD, "g"), "C9_g", NetChannelType::GUILD},
        {ChannelKey(ChannelType::PRIVATE_CHAT, std::int64_t{7}), "P9_7_42", NetChannelType::PRIVATE_CHAT},
        {lang("L", "EN"), "L", NetChannelType::EN},
        {lang("L", "en"), "L", NetChannelType::UNKNOWN},
        {ChannelKey(ChannelType::UNKNOWN), "", NetChannelType::UNKNOWN},
    };
    for (const auto& c : cases) {
        auto [id, type] = w.ChannelKeyToServerId(c.key);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(type, c.type);
    }
    // Some names differ across the two sides: Announce arrives as Broadcast and GameInvite as
    // GuildInvite. Voice has no client counterpart and becomes Unknown.
    struct TypeCase {
        protobuf::MessageType wire;
        MessageType client;
    } types[] = {{protobuf::Text, MessageType::Text},
                 {protobuf::Emoji, MessageType::Emoji},
                 {protobuf::Announce, MessageType::Broadcast},
                 {protobuf::Gif, MessageType::Gif},
                 {protobuf::GameInvite, MessageType::GuildInvite},
                 {protobuf::Voice, MessageType::Unknown}};
    for (const auto& t : types) EXPECT_EQ(CommonHandle::SerToCliMessageType(t.wire), t.client);
    // A land rescue travels as plain Text on the wire, so its real type has to be recovered from
    // the extra, as ExtrasRoundTrip checks.
    EXPECT_EQ(CommonHandle::CliToSerMessageType(MessageType::LandRescue), protobuf::Text);
    EXPECT_EQ(CommonHandle::CliToSerMessageType(MessageType::GuildInvite), protobuf::GameInvite);
    EXPECT_EQ(CommonHandle::IntToNetChannelType(103), NetChannelType::FR);
    EXPECT_EQ(CommonHandle::IntToNetChannelType(104), NetChannelType::DE);
    // The language types end at 106, so 107 falls through to UNKNOWN.
    EXPECT_EQ(CommonHandle::IntToNetChannelType(107), NetChannelType::UNKNOWN);
    EXPECT_EQ(CommonHandle::SettingLanguageToNetChannelType(Language::DE), NetChannelType::DE);
    EXPECT_EQ(CommonHandle::SettingLanguageToNetChannelType(Language::JA), NetChannelType::UNKNOWN);
    EXPECT_EQ(CommonHandle::serTmpToBroadcastType("PellixChat00201"), BroadcastType::Guide);
    EXPECT_EQ(CommonHandle::serTmpToBroadcastType("PellixChat00202"), BroadcastType::World);
    // Template names are matched with regard to case, so the lower-case spelling is not
    // recognised.
    EXPECT_EQ(CommonHandle::serTmpToBroadcastType("pellixchat00202"), BroadcastType::Unknown);
    resetSingletons();
}

TEST(ChatConversions, ExtrasRoundTrip) {
    // Serialises an extra and places the bytes in a message part, the form in which the parsing
    // functions receive it.
    auto roundTrip = [](const MessageExtra& e, MessageType t) {
        protobuf::MessageInfoCommonPart c;
        c.set_extra(CommonHandle::CliToSerMessageExtra(e, t));
        return c;
    };
    // Mentions come back as mentions.
    auto c = roundTrip(MessageExtra::Mentions({{1, "a"}, {2, "b"}}), MessageType::Text);
    auto back = CommonHandle::SerToCliTextExtra(c);
    // A fatal assertion, because the lines after it dereference the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type_, MessageExtraType::AT_INFO);
    EXPECT_EQ(back->atInfos->at(1).userName, "b");
    // A land-rescue with words keeps its type; without words it is text.
    c = roundTrip(MessageExtra::ReplaceWords({TextWord("w", 2, "#fff", true, "p")}), MessageType::LandRescue);
    EXPECT_EQ(CommonHandle::TryGetMessageTypeFromExtra(c), MessageType::LandRescue);
    back = CommonHandle::SerToCliTextExtra(c);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->commonReplaceWord->size(), 1u);
    EXPECT_EQ(back->commonReplaceWord->at(0).clickParam, "p");
    EXPECT_TRUE(back->commonReplaceWord->at(0).canClick);
    c = roundTrip(MessageExtra::ReplaceWords({}), MessageType::LandRescue);
    EXPECT_EQ(CommonHandle::TryGetMessageTypeFromExtra(c), MessageType::Unknown);
    // An invite.
    GameInvite g{TextWord("bg", 3), TextWord("title"), {TextWord("l1"), TextWord("l2")}, TextWord("go")};
    c = roundTrip(MessageExtra::Invite(g), MessageType::GuildInvite);
    back = CommonHandle::SerToCliGuildInfo(c);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->inviteInfo->content.size(), 2u);
    EXPECT_EQ(back->inviteInfo->backgroundImage.textType, 3);
    // Both mentions and words on the wire: the mentions win, the type still comes from the words.
    protobuf::MessageExtraInfo both;
    both.add_atusers()->set_userid(5);
    // Text type 8 is the value that reads back as GuildRedPacket below; the replace word is there
    // because an extra without words gives no type.
    both.mutable_contentinfo()->set_texttype(8);
    both.mutable_contentinfo()->add_replacewords()->set_text("x");
    // Replaces the invite left in c by the previous step.
    c.set_extra(both.SerializeAsString());
    EXPECT_EQ(CommonHandle::SerToCliTextExtra(c)->type_, MessageExtraType::AT_INFO);
    EXPECT_EQ(CommonHandle::TryGetMessageTypeFromExtra(c), MessageType::GuildRedPacket);
    // Bad bytes: no extra, one warning, no failure.
    LogCapture log;
    c.set_extra("\xff\xff\xff");
    EXPECT_FALSE(CommonHandle::SerToCliTextExtra(c));
    // Exactly one warning, so the failed parse is reported once and not again by an outer layer.
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // An image extra has no form for a Text message, so the result is an empty string, not a
    // partial extra.
    EXPECT_EQ(CommonHandle::CliToSerMessageExtra(MessageExtra::Image({1, 2, "u", "t"}), MessageType::Text),
              "");
}

TEST(ChatConversions, UsersAndTitles) {
    protobuf::SenderInfo s;
    s.set_userid(4);
    s.mutable_userinfo()->set_username("Ann");
    s.mutable_userinfo()->set_headpic("av");
    auto u = CommonHandle::SerToCliUserInfo(s);
    EXPECT_EQ(u.avatarFrame, 0); // an empty user extra
    EXPECT_EQ(u.userName, "Ann");
    // No title was set on the record, so the title text stays unset.
    EXPECT_FALSE(u.title.text);
    protobuf::UserExtraInfo extra;
    extra.set_headboximageid(12);
    s.mutable_userinfo()->set_userextra(extra.SerializeAsString());
    // The items are joined in order into one rich-text string: type 1 becomes a colour tag around
    // its value, type 3 a sprite tag naming its value. Type 5 adds nothing, so an unhandled type
    // does not disturb the others.
    auto* title = s.mutable_serveruserinfo()->mutable_usertitle();
    title->set_expiretotime(5000);
    auto* a = title->add_itemlist();
    a->set_titletype(1);
    a->set_titlecolor("#ff0000");
    a->set_titlevalue("Hero");
    auto* b = title->add_itemlist();
    b->set_titletype(3);
    b->set_titlevalue("crown");
    title->add_itemlist()->set_titletype(5);
    u = CommonHandle::SerToCliUserInfo(s);
    EXPECT_EQ(u.avatarFrame, 12);
    EXPECT_EQ(u.title.text, "<color=#ff0000>Hero</color><sprite name=\"crown\">");
    EXPECT_EQ(u.title.expireTime, 5000);
    protobuf::SenderInfo noUser;
    // A sender without its user info part is rejected, whereas a missing user extra, as at the
    // start of this test, only leaves defaults.
    EXPECT_THROW(CommonHandle::SerToCliUserInfo(noUser), MalformedRecord);
}

} // namespace
} // namespace zq::parlo
