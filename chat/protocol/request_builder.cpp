/*
 * Fills the schema's request and extra messages from the chat's own data types. Each function
 * builds its result from its arguments alone and returns it by value, so nothing is shared, stored
 * or sent here. UserExtra and TextWordOf supply parts that larger messages embed, the first as
 * serialised bytes and the second as submessages. Optional source values that are absent leave
 * their field unset, except where a default is filled in.
 */
#include "chat/protocol/request_builder.h"

namespace zq::parlo {

protobuf::NetMsg RequestBuilder::Envelope(const std::string& msgId, std::string msgData, std::int32_t reqId) {
    protobuf::NetMsg m;
    m.set_msgid(msgId);
    // The parameter was taken by value, so its buffer can move into the envelope without another
    // copy.
    m.set_msgdata(std::move(msgData));
    m.set_reqid(reqId);
    return m;
}

protobuf::UserExtraInfo RequestBuilder::UserExtra(int headBoxImageId, int messageBubbleId) {
    protobuf::UserExtraInfo e;
    e.set_headboximageid(headBoxImageId);
    e.set_messagebubbleid(messageBubbleId);
    return e;
}

protobuf::ConfigReq RequestBuilder::ConfigRequest(const SelfUser& user) {
    protobuf::ConfigReq req;
    auto* app = req.mutable_appinfo();
    app->set_appname("quibsdk");
    app->set_packagename("com.quib.chatui.demo");
    app->set_appversion("1.0.1");
    app->set_buildversion(10001);
    // Asking for the mutable pointer is what marks the submessage as set; it is then serialised
    // with length zero instead of being left out.
    req.mutable_deviceinfo(); // present and empty
    auto* u = req.mutable_userinfo();
    u->set_userid(user.userId);
    u->set_username(user.userName);
    u->set_serverid(user.serverId);
    u->set_language(user.language);
    u->set_level(user.level);
    u->set_allianceid(user.allianceId);
    u->set_alliancename(user.allianceName);
    u->set_alliancerank(user.allianceRank);
    u->set_headpic(user.headPic);
    // The userextra field carries a message already serialised to bytes, not a submessage. An
    // absent id becomes 0, so a head box of 7 with no bubble is sent as 7 and 0; without hasExtra
    // the field stays unset whatever the ids hold.
    if (user.hasExtra)
        u->set_userextra(
            UserExtra(user.headBoxImageId.value_or(0), user.messageBubbleId.value_or(0)).SerializeAsString());
    return req;
}

protobuf::UserInfoReq RequestBuilder::UserInfoRequest(std::int64_t userId) {
    protobuf::UserInfoReq req;
    // The request takes a list; this builder asks for a single user.
    req.add_useridlist(userId);
    return req;
}

protobuf::SendMessageReq RequestBuilder::SendMessageRequest(const ChatMessage& message) {
    protobuf::SendMessageReq req;
    auto* c = req.mutable_commonpart();
    c->set_channelid(message.channelId);
    c->set_channeltype(message.channelType);
    c->set_content(message.content);
    c->set_type(message.type);
    c->set_senderuserid(message.senderUserId);
    c->set_sendlocaltime(message.sendLocalTime);
    c->set_serverid(message.serverId);
    // A receiverId of -1 stands for no receiver; other values, 0 included, are passed on.
    if (message.receiverId != -1) c->set_receiverid(message.receiverId);
    // Presence decides, not content: an extra that holds an empty string is still set.
    if (message.extra) c->set_extra(*message.extra);
    return req;
}

protobuf::HistoryMsgIdReq RequestBuilder::HistoryMsgIdRequest(const std::vector<std::string>& channelIds) {
    protobuf::HistoryMsgIdReq req;
    // The ids are map keys, so duplicates merge: "a", "b", "a" yields two entries, each with
    // message id 0.
    for (const auto& id : channelIds) (*req.mutable_channelmsgidmap())[id] = 0;
    req.set_needreadmark(true);
    return req;
}

protobuf::HistoryMsgReq RequestBuilder::HistoryMsgRequest(const std::vector<std::int64_t>& msgIds) {
    protobuf::HistoryMsgReq req;
    // Unlike the channel map above, this list keeps the order and any duplicates of the input.
    for (auto id : msgIds) req.add_msgidlist(id);
    return req;
}

protobuf::SetChannelReadMarkReq RequestBuilder::ReadMarkRequest(const std::string& channelId,
                                                                std::int64_t readMark) {
    protobuf::SetChannelReadMarkReq req;
    (*req.mutable_channelreadmarkmap())[channelId] = readMark;
    return req;
}

protobuf::JoinChannelReq RequestBuilder::JoinChannelRequest(int channelType, const std::string& channelId) {
    protobuf::JoinChannelReq req;
    auto* want = req.add_joinreqlist();
    want->set_channeltype(channelType);
    // With an empty id the entry names just the channel type.
    if (!channelId.empty()) want->set_channelid(channelId);
    return req;
}

protobuf::ExitChannelReq RequestBuilder::ExitChannelRequest(int channelType, const std::string& channelId) {
    protobuf::ExitChannelReq req;
    auto* ch = req.add_channellist();
    ch->set_channeltype(channelType);
    // Set even when empty, in contrast to JoinChannelRequest.
    ch->set_channelid(channelId);
    return req;
}

protobuf::TextWord RequestBuilder::TextWordOf(const Word& word) {
    protobuf::TextWord w;
    // The optional parts are copied when present, so an absent text differs from an empty one at
    // this point; the type and the click flag are set in either case.
    if (word.text) w.set_text(*word.text);
    w.set_texttype(word.textType);
    if (word.textColor) w.set_textcolor(*word.textColor);
    w.set_canclick(word.canClick);
    if (word.clickParam) w.set_clickparam(*word.clickParam);
    return w;
}

protobuf::MessageExtraInfo RequestBuilder::MentionsExtra(const std::vector<Mention>& users) {
    protobuf::MessageExtraInfo e;
    // Mentions keep the order given, and an empty list yields a message with no atusers.
    for (const auto& u : users) {
        auto* at = e.add_atusers();
        at->set_userid(u.userId);
        at->set_username(u.userName);
    }
    return e;
}

protobuf::MessageExtraInfo RequestBuilder::InviteExtra(const Word& backgroundImage, const Word& title,
                                                       const Word& clickTip,
                                                       const std::vector<Word>& contentWords) {
    protobuf::MessageExtraInfo e;
    auto* invite = e.mutable_invitemessage();
    *invite->mutable_backgroundimage() = TextWordOf(backgroundImage);
    *invite->mutable_title() = TextWordOf(title);
    *invite->mutable_clicktip() = TextWordOf(clickTip);
    // This marks the content as set even when contentWords is empty. The pointer belongs to e and
    // must not be used beyond its lifetime.
    auto* content = invite->mutable_content();
    // add_replacewords appends an empty element and returns it for the assignment, so words keep
    // their input order.
    for (const auto& w : contentWords) *content->add_replacewords() = TextWordOf(w);
    return e;
}

protobuf::MessageExtraInfo RequestBuilder::ReplaceWordsExtra(int clientMessageType,
                                                             const std::vector<Word>& words) {
    protobuf::MessageExtraInfo e;
    auto* content = e.mutable_contentinfo();
    // The type is set before any word is added, so an empty list still gives a contentinfo that
    // carries clientMessageType.
    content->set_texttype(clientMessageType);
    for (const auto& w : words) *content->add_replacewords() = TextWordOf(w);
    return e;
}

} // namespace zq::parlo
