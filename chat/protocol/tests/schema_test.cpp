/*
 * Pins the protobuf wire format of the chat messages to literal bytes, so that a changed field
 * number, type or presence rule in the schema fails a test. Messages come from RequestBuilder or
 * are filled by hand, go through bytesOf and are compared with byte lists assembled by cat and
 * text. Other cases parse handwritten bytes through str to cover input that the builder does not
 * produce. The last test compares the generated descriptors with the expected file names, counts,
 * imports and spellings.
 */
#include "chat/protocol/request_builder.h"
#include "chat/protocol/schema/channel.pb.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/common.pb.h"
#include "chat/protocol/schema/extra.pb.h"
#include "chat/protocol/schema/login.pb.h"
#include "chat/protocol/schema/misc.pb.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::parlo {
namespace {

using Bytes = std::vector<unsigned char>;

// Works through MessageLite, so one helper serves all the message types here. Comparing vectors of
// unsigned char avoids sign trouble with bytes above 0x7F.
Bytes bytesOf(const google::protobuf::MessageLite& m) {
    std::string s = m.SerializeAsString();
    return Bytes(s.begin(), s.end());
}
std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }
// A negative int32 or enum is sign-extended to 64 bits before it is written as a varint. That
// takes ten bytes: nine carry seven one bits each, and the last holds the remaining bit.
const Bytes kMinusOne = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};

TEST(ChatSchema, EnvelopeBytes) {
    struct Case {
        const char* name;
        protobuf::NetMsg msg;
        Bytes expected;
    };
    std::vector<Case> cases;
    // A tag is the field number times 8 plus the wire type. 0x0A is field 1 with a length, here 9
    // for the name, 0x12 is field 2 with a length, and 0x18 is field 3 as a varint.
    cases.push_back({"ConfigReq", RequestBuilder::Envelope("ConfigReq", "\x01\x02\x03", 1),
                     cat({{0x0A, 0x09}, text("ConfigReq"), {0x12, 0x03, 0x01, 0x02, 0x03}, {0x18, 0x01}})});
    // The empty msgData leaves no bytes at all, so the tag of reqId follows the name directly. The
    // expected bytes also fix PushMsgReqId at -1.
    cases.push_back({"push id", RequestBuilder::Envelope("MutedPush", "", protobuf::PushMsgReqId),
                     cat({{0x0A, 0x09}, text("MutedPush"), {0x18}, kMinusOne})});
    // Zero is the default and is not written, so a reply to request 0 looks the same as one
    // without an id. Only the name remains, with length 0x15 = 21.
    cases.push_back({"request id 0 and empty inner message",
                     RequestBuilder::Envelope("SetChannelReadMarkRet",
                                              protobuf::SetChannelReadMarkRet().SerializeAsString(), 0),
                     cat({{0x0A, 0x15}, text("SetChannelReadMarkRet")})});
    for (const auto& c : cases) {
        EXPECT_EQ(bytesOf(c.msg), c.expected) << c.name;
        protobuf::NetMsg back;
        // Parses the literal bytes rather than the builder's output, so reading is checked
        // independently of writing. A failed parse ends the test, since the comparisons below
        // would mean nothing.
        ASSERT_TRUE(back.ParseFromString(str(c.expected))) << c.name;
        EXPECT_EQ(back.msgid(), c.msg.msgid());
        EXPECT_EQ(back.msgdata(), c.msg.msgdata());
        EXPECT_EQ(back.reqid(), c.msg.reqid());
    }
    // Zero bytes are a valid message with all fields at their defaults, which is why an envelope
    // with empty msgData can still be decoded.
    protobuf::SetChannelReadMarkRet empty;
    EXPECT_TRUE(empty.ParseFromString(""));
    EXPECT_EQ(protobuf::SetChannelReadMarkReq().ByteSizeLong(), 0u);
}

TEST(ChatSchema, ConfigRequestAsTheClientSendsIt) {
    RequestBuilder::SelfUser user;
    user.userId = 42;
    user.userName = "n";
    user.headPic = "a";
    auto req = RequestBuilder::ConfigRequest(user);
    Bytes app = bytesOf(req.appinfo());
    ASSERT_GE(app.size(), 3u);
    // The application info has to end with field 4 holding 10001: 0x11 + 0x4E * 128 = 17 + 9984.
    // Only the tail is compared, so the fields before it may change without failing here.
    EXPECT_EQ(Bytes(app.end() - 3, app.end()), (Bytes{0x20, 0x91, 0x4E}));
    Bytes userBytes = bytesOf(req.userinfo());
    // userId 42, userName "n", headPic "a"; no level, rank or alliance fields.
    EXPECT_EQ(userBytes, (Bytes{0x08, 0x2A, 0x12, 0x01, 'n', 0xA2, 0x01, 0x01, 0x61}));
    Bytes all = bytesOf(req);
    // The lengths are cast to one byte, which is a correct varint only below 128. If either part
    // grows to 128 bytes or more, this expectation needs a two-byte length.
    Bytes expected = cat({{0x0A, static_cast<unsigned char>(app.size())},
                          app,
                          {0x12, 0x00},
                          {0x1A, static_cast<unsigned char>(userBytes.size())},
                          userBytes});
    EXPECT_EQ(all, expected); // device info present and empty, no sdkInfo

    // Both ids are set along with hasExtra, the flag for extra user data, which the first request
    // left false.
    user.hasExtra = true;
    user.headBoxImageId = 5;
    user.messageBubbleId = 3;
    auto withExtra = RequestBuilder::ConfigRequest(user);
    Bytes u2 = bytesOf(withExtra.userinfo());
    // 0xA2 0x06 is the two-byte tag of field 100: 100 * 8 + 2 = 802 = 0x22 + 6 * 128. Its four
    // bytes are a serialized UserExtraInfo with 5 and 3.
    EXPECT_EQ(Bytes(u2.end() - 7, u2.end()), (Bytes{0xA2, 0x06, 0x04, 0x08, 0x05, 0x10, 0x03}));
    // A received record with an empty userExtra: no avatar frame.
    protobuf::UserExtraInfo frame;
    // This reads the first request, built without extra data. Its userExtra gives an empty string,
    // which parses successfully, so a caller has to test has_headboximageid to tell an absent id
    // from 0.
    ASSERT_TRUE(frame.ParseFromString(req.userinfo().userextra()));
    EXPECT_FALSE(frame.has_headboximageid());
    EXPECT_EQ(frame.headboximageid(), 0);
}

TEST(ChatSchema, CommonResultAndRepeatedFields) {
    protobuf::CommonResult r;
    r.set_success(true);
    // The error code is negative and therefore takes ten bytes after its tag. The low groups 0x53
    // and 0x7D give 83 + 125 * 128 = 16083, and 16083 - 16384 = -301.
    r.set_opcode(protobuf::LoginFail_ParamEmpty);
    EXPECT_EQ(bytesOf(r),
              (Bytes{0x08, 0x01, 0x10, 0xD3, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(protobuf::CommonResult().ByteSizeLong(), 0u);

    // A repeated number field is written packed: one tag, the byte length 2, then the values. 300
    // becomes 0xAC 0x02, since 0x2C + 2 * 128 = 44 + 256.
    auto req = RequestBuilder::UserInfoRequest(300);
    EXPECT_EQ(bytesOf(req), (Bytes{0x0A, 0x02, 0xAC, 0x02}));
    protobuf::UserInfoReq unpacked;
    // The same field in unpacked form has a varint tag, 0x08, before the value. A parser has to
    // accept both forms, whichever one it writes itself.
    ASSERT_TRUE(unpacked.ParseFromString(str({0x08, 0xAC, 0x02})));
    EXPECT_EQ(unpacked.useridlist_size(), 1);
    EXPECT_EQ(unpacked.useridlist(0), 300);
    // Packed and unpacked mixed append in the order read.
    protobuf::HistoryMsgReq mixed;
    // The input is a single 5, a packed pair of 6 and 7, then a single 8.
    ASSERT_TRUE(mixed.ParseFromString(str({0x08, 0x05, 0x0A, 0x02, 0x06, 0x07, 0x08, 0x08})));
    EXPECT_EQ(std::vector<long long>(mixed.msgidlist().begin(), mixed.msgidlist().end()),
              (std::vector<long long>{5, 6, 7, 8}));
    // An empty list writes neither tag nor length, so the whole request is empty.
    EXPECT_EQ(bytesOf(RequestBuilder::HistoryMsgRequest({})), Bytes{});
    EXPECT_EQ(bytesOf(RequestBuilder::HistoryMsgRequest({24, 23})), (Bytes{0x0A, 0x02, 24, 23}));
}

TEST(ChatSchema, MapsLastEntryWinsAndMissingValueIsZero) {
    protobuf::DeleteHistoryPush p;
    (*p.mutable_usermap())[7] = 1000;
    // A map entry travels as a small message with the key in field 1 and the value in field 2.
    // Here 7 maps to 1000 = 0x68 + 7 * 128.
    EXPECT_EQ(bytesOf(p), (Bytes{0x12, 0x05, 0x08, 0x07, 0x10, 0xE8, 0x07}));
    protobuf::DeleteHistoryPush twice;
    // Two entries for key 7, first 1000 and then 9. The later one replaces the earlier instead of
    // failing the parse.
    ASSERT_TRUE(twice.ParseFromString(
        str({0x12, 0x05, 0x08, 0x07, 0x10, 0xE8, 0x07, 0x12, 0x04, 0x08, 0x07, 0x10, 0x09})));
    EXPECT_EQ(twice.usermap().at(7), 9);
    protobuf::DeleteHistoryPush noValue;
    // The entry holds a key but no value, and the key still ends up in the map.
    ASSERT_TRUE(noValue.ParseFromString(str({0x12, 0x02, 0x08, 0x07})));
    EXPECT_EQ(noValue.usermap().at(7), 0);
}

TEST(ChatSchema, UnknownFieldsSurviveARoundTrip) {
    // LoginResultPush{appId 9, clientId "c"} followed by an unknown field 9 = 5.
    Bytes in = {0x10, 0x09, 0x22, 0x01, 'c', 0x48, 0x05};
    // 0x48 is field 9 as a varint. The parser keeps it as unknown data and writes it back, so a
    // message passed on by an older client loses nothing.
    protobuf::LoginResultPush p;
    ASSERT_TRUE(p.ParseFromString(str(in)));
    EXPECT_EQ(p.appid(), 9);
    EXPECT_EQ(bytesOf(p), in);
    // AnotherLoginPush declares no field 1.
    protobuf::AnotherLoginPush a;
    ASSERT_TRUE(a.ParseFromString(str({0x08, 0x01, 0x10, 0x02})));
    EXPECT_EQ(a.appid(), 2);
    // Unknown fields are written after the known ones, so the bytes come back in another order:
    // field 1 now follows field 2. A round trip keeps the content, not the byte sequence.
    EXPECT_EQ(bytesOf(a), (Bytes{0x10, 0x02, 0x08, 0x01}));
    // Truncated input fails.
    protobuf::NetMsg bad;
    // The length promises nine bytes of name, but only one follows.
    EXPECT_FALSE(bad.ParseFromString(str({0x0A, 0x09, 'C'})));
}

TEST(ChatSchema, MessageExtraShapes) {
    auto mention = RequestBuilder::MentionsExtra({{1001, "abc"}});
    // The mention sits in field 4 as an eight-byte message: user id 1001 = 0x69 + 7 * 128, then
    // the name in field 2.
    EXPECT_EQ(bytesOf(mention), (Bytes{0x22, 0x08, 0x08, 0xE9, 0x07, 0x12, 0x03, 0x61, 0x62, 0x63}));

    RequestBuilder::Word word;
    word.text = "abc";
    word.textType = 1;
    auto replace = RequestBuilder::ReplaceWordsExtra(7, {word});
    // Field 7 wraps eleven bytes: the client message type 7 in field 1, and one word in field 5
    // with its text and textType 1. canClick is false and adds nothing.
    EXPECT_EQ(bytesOf(replace),
              (Bytes{0x3A, 0x0B, 0x08, 0x07, 0x2A, 0x07, 0x0A, 0x03, 0x61, 0x62, 0x63, 0x10, 0x01}));

    protobuf::MessageExtraInfo from;
    // This field tracks presence, so a zero that was set explicitly is written. That keeps server
    // 0 distinct from no server at all, unlike the plain fields above that drop their zeros.
    from.set_fromserverid(0);
    EXPECT_EQ(bytesOf(from), (Bytes{0x08, 0x00}));
    protobuf::MessageExtraInfo fromBack;
    ASSERT_TRUE(fromBack.ParseFromString(str({0x08, 0x00})));
    EXPECT_TRUE(fromBack.has_fromserverid());
    from.set_fromserverid(-1);
    EXPECT_EQ(bytesOf(from), cat({{0x08}, kMinusOne}));

    auto extra = RequestBuilder::UserExtra(5, 3);
    EXPECT_EQ(bytesOf(extra), (Bytes{0x08, 0x05, 0x10, 0x03}));
    // The same holds for this bool: setting it to false adds two bytes.
    extra.set_iscustomheadpic(false);
    EXPECT_EQ(bytesOf(extra), (Bytes{0x08, 0x05, 0x10, 0x03, 0x18, 0x00}));

    // textType 0 and canClick false are defaults of fields without presence, so a default word
    // serializes to nothing although both are assigned.
    EXPECT_EQ(bytesOf(RequestBuilder::TextWordOf({})), Bytes{});

    // Positional initialization follows the member order of Word: text, textType, textColor,
    // canClick, clickParam. Reordering the struct would silently change or break this line.
    RequestBuilder::Word bg{std::string("bg"), 1, {}, true, std::string("77")};
    RequestBuilder::Word title;
    title.text = "t";
    title.textType = 1;
    RequestBuilder::Word tip;
    tip.text = "tip";
    tip.textType = 2;
    auto invite = RequestBuilder::InviteExtra(bg, title, tip, {word});
    ASSERT_TRUE(invite.has_invitemessage());
    // The invite nests its words inside inviteMessage and leaves contentInfo, the other place for
    // content, unset.
    EXPECT_FALSE(invite.has_contentinfo());
    EXPECT_EQ(invite.invitemessage().content().replacewords_size(), 1);
    EXPECT_EQ(invite.invitemessage().content().texttype(), 0);
    EXPECT_EQ(invite.invitemessage().backgroundimage().clickparam(), "77");
}

TEST(ChatSchema, PresentEmptyVersusAbsent) {
    RequestBuilder::ChatMessage m;
    m.channelId = "C9_1";
    m.channelType = 1;
    // The extra is an empty string inside a filled optional, which is not the same as no extra.
    m.extra = RequestBuilder::EmptyExtra().SerializeAsString();
    Bytes withEmpty = bytesOf(RequestBuilder::SendMessageRequest(m).commonpart());
    ASSERT_GE(withEmpty.size(), 3u);
    // Field 100 closes the common part with length 0. These three bytes are all that tells a
    // present empty extra from a missing one.
    EXPECT_EQ(Bytes(withEmpty.end() - 3, withEmpty.end()), (Bytes{0xA2, 0x06, 0x00}));
    protobuf::MessageInfoCommonPart back;
    ASSERT_TRUE(back.ParseFromString(str(withEmpty)));
    EXPECT_TRUE(back.has_extra());
    protobuf::MessageExtraInfo decoded;
    ASSERT_TRUE(decoded.ParseFromString(back.extra()));
    EXPECT_EQ(decoded.ByteSizeLong(), 0u);
    // receiverId kept its -1, so the builder left the field out and reading gives the default 0.
    // The -1 itself never reaches the wire.
    EXPECT_EQ(back.receiverid(), 0);

    m.extra.reset();
    m.receiverId = 7;
    auto noExtra = RequestBuilder::SendMessageRequest(m).commonpart();
    protobuf::MessageInfoCommonPart back2;
    ASSERT_TRUE(back2.ParseFromString(noExtra.SerializeAsString()));
    EXPECT_FALSE(back2.has_extra());
    EXPECT_EQ(back2.receiverid(), 7);

    // A join by type alone writes only field 1; type 0 gives an empty entry.
    EXPECT_EQ(bytesOf(RequestBuilder::JoinChannelRequest(102, "")), (Bytes{0x0A, 0x02, 0x08, 0x66}));
    // The entry is still added to the list, as tag and zero length, though its own content is
    // empty.
    EXPECT_EQ(bytesOf(RequestBuilder::JoinChannelRequest(0, "")), (Bytes{0x0A, 0x00}));
    protobuf::WantJoinChannel emptyId;
    // Assigning an empty string marks the id as present, which is why the builder has to skip the
    // call when there is no id.
    emptyId.set_channelid("");
    EXPECT_EQ(bytesOf(emptyId), (Bytes{0x12, 0x00}));
    protobuf::InitPush init;
    // Calling the mutable accessor is enough to make the submessage present, even if nothing is
    // set in it. Use the const getter where only reading is meant.
    init.mutable_selfserveruser();
    EXPECT_EQ(bytesOf(init), (Bytes{0x32, 0x00}));
}

TEST(ChatSchema, ChannelMessagesAndLongTags) {
    EXPECT_EQ(bytesOf(RequestBuilder::ExitChannelRequest(1, "C9_1")),
              (Bytes{0x0A, 0x08, 0x08, 0x01, 0x12, 0x04, 'C', '9', '_', '1'}));
    // The entry length is 11: one tag byte and the ten bytes of -1. The empty id adds nothing.
    EXPECT_EQ(bytesOf(RequestBuilder::ExitChannelRequest(-1, "")), cat({{0x0A, 0x0B, 0x08}, kMinusOne}));

    protobuf::HistoryMsgIdRet ret;
    ret.add_channelmsglist()->set_channelid("x");
    Bytes r = bytesOf(ret);
    // 0x1A is field 3 with a length, the place where the reply carries its channel list.
    EXPECT_EQ(r.front(), 0x1A);
    protobuf::HistoryMsgIdRet asOne; // the entries under number 1 are not the list
    // The parse succeeds all the same, because a field that does not fit the schema is set aside
    // instead of rejected.
    ASSERT_TRUE(asOne.ParseFromString(str({0x0A, 0x03, 0x12, 0x01, 'x'})));
    EXPECT_EQ(asOne.channelmsglist_size(), 0);

    protobuf::GroupExtra g;
    g.add_admins(1);
    // Field numbers from 16 up need a tag of two bytes or more; 0xA2 0x06 is field 100. The list
    // is packed even with a single admin.
    EXPECT_EQ(bytesOf(g), (Bytes{0xA2, 0x06, 0x01, 0x01}));
    // Emptied so that the next check sees the nicknames alone, in field 101 with the tag 0xAA
    // 0x06.
    g.clear_admins();
    (*g.mutable_nicknames())[1] = "a";
    EXPECT_EQ(bytesOf(g), (Bytes{0xAA, 0x06, 0x05, 0x08, 0x01, 0x12, 0x01, 'a'}));
    protobuf::ChannelConfig cc;
    cc.set_clientdata("d");
    EXPECT_EQ(bytesOf(cc), (Bytes{0xA2, 0x06, 0x01, 'd'}));

    auto marks = RequestBuilder::ReadMarkRequest("C9_1", 5);
    EXPECT_EQ(bytesOf(marks), (Bytes{0x0A, 0x08, 0x0A, 0x04, 'C', '9', '_', '1', 0x10, 0x05}));
    auto ids = RequestBuilder::HistoryMsgIdRequest({"C9_1"});
    // The inner 0x10 0x00 is an explicit zero in the channel's entry, so that field has presence.
    // The closing 0x10 0x01 lies outside the entry and is field 2 of the request itself.
    EXPECT_EQ(bytesOf(ids), (Bytes{0x0A, 0x08, 0x0A, 0x04, 'C', '9', '_', '1', 0x10, 0x00, 0x10, 0x01}));
}

TEST(ChatSchema, DescriptorNames) {
    struct FileCase {
        const google::protobuf::FileDescriptor* file;
        const char* name;
        int messages, enums;
        std::vector<std::string> imports;
    };
    // A message added to or removed from a schema file has to be reflected here and in the total
    // below: 1 + 1 + 13 + 2 + 10 + 16 + 34 + 2 = 79.
    const std::vector<FileCase> files = {
        {protobuf::NetMsg::descriptor()->file(), "msg-wrapper.proto", 1, 1, {}},
        {protobuf::CommonResult::descriptor()->file(), "common.proto", 1, 1, {}},
        {protobuf::UserInfo::descriptor()->file(), "user.proto", 13, 0, {"common.proto"}},
        {protobuf::LoginResultPush::descriptor()->file(), "login.proto", 2, 0, {"common.proto"}},
        {protobuf::TextWord::descriptor()->file(), "extra.proto", 10, 0, {}},
        {protobuf::SenderInfo::descriptor()->file(),
         "chat-message.proto",
         16,
         1,
         {"user.proto", "common.proto"}},
        {protobuf::InitPush::descriptor()->file(),
         "channel.proto",
         34,
         2,
         {"user.proto", "common.proto", "chat-message.proto"}},
        {protobuf::MutedPush::descriptor()->file(), "misc.proto", 2, 0, {}},
    };
    int total = 0;
    for (const auto& f : files) {
        EXPECT_EQ(f.file->name(), f.name);
        EXPECT_EQ(f.file->package(), "protobuf");
        EXPECT_EQ(f.file->message_type_count(), f.messages) << f.name;
        EXPECT_EQ(f.file->enum_type_count(), f.enums) << f.name;
        // This stops the test on a mismatch because the loop below indexes imports by the file's
        // own dependency count. The order of the imports matters too.
        ASSERT_EQ(f.file->dependency_count(), static_cast<int>(f.imports.size())) << f.name;
        for (int i = 0; i < f.file->dependency_count(); ++i)
            EXPECT_EQ(f.file->dependency(i)->name(), f.imports[i]);
        total += f.file->message_type_count();
    }
    EXPECT_EQ(total, 79);
    EXPECT_EQ(protobuf::NewMessagePush::descriptor()->name(), "NewMessagePush");
    EXPECT_EQ(protobuf::NewMessagePush::descriptor()->full_name(), "protobuf.NewMessagePush");
    EXPECT_EQ(protobuf::CommonOpCode_descriptor()->value_count(), 45);
    EXPECT_EQ(protobuf::MessageType_descriptor()->value_count(), 12);
    // Indexes follow the order of declaration, so these checks pin the first and the last of the
    // 34 messages in the file.
    EXPECT_EQ(protobuf::InitPush::descriptor()->file()->message_type(0)->name(), "CommonChannel");
    EXPECT_EQ(protobuf::InitPush::descriptor()->file()->message_type(33)->name(), "ChannelUpdatePush");
    EXPECT_EQ(protobuf::TextWord::descriptor()->file()->message_type(9)->name(), "UserExtraInfo");
    EXPECT_EQ(protobuf::GroupStatusType_Name(protobuf::GroupStatusTypeNomal), "GroupStatusTypeNomal");
    // An optional field in proto3 is placed in a synthetic oneof named after it with a leading
    // underscore. Finding that oneof shows that the field tracks presence.
    const auto* field = protobuf::UserInfoResultData::descriptor()->FindFieldByName("serverUserInfo");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->containing_oneof(), nullptr);
    EXPECT_EQ(field->containing_oneof()->name(), "_serverUserInfo");
    // Lookup by name is case-sensitive, so the capital letters in these two fields are part of the
    // schema and must stay.
    EXPECT_NE(protobuf::UserGroupNicknameReq::descriptor()->FindFieldByName("Nickname"), nullptr);
    EXPECT_NE(protobuf::ChannelUpdatePush::descriptor()->FindFieldByName("RefreshMembers"), nullptr);
}

} // namespace
} // namespace zq::parlo
