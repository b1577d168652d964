/*
 * Reacts to received messages: where a handler needs the payload it parses it, converts the
 * records through CommonHandle and writes the result to the user, message or settings stores. The
 * init push and join replies fill NetDataWrap's map from wire channel ids to client keys; the
 * history handlers look ids up there and skip unknown ones, so they depend on those having come
 * first. A payload that does not parse throws out of the handler, while a record that CommonHandle
 * refuses is caught and logged.
 */
#include "chat/protocol/datawrap/net_data_handles.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/user_data.h"
#include "chat/protocol/datawrap/common_handle.h"
#include "chat/protocol/datawrap/net_data_wrap.h"
#include "chat/protocol/net_init.h"
#include "chat/protocol/schema/channel.pb.h"
#include "chat/protocol/schema/login.pb.h"
#include "chat/protocol/schema/misc.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <stdexcept>

namespace zq::parlo {

namespace {
template <class T>
T parse(const protobuf::NetMsg& m) {
    T t;
    if (!t.ParseFromString(m.msgdata())) throw std::runtime_error(m.msgid() + " payload does not parse");
    return t;
}

void skipped(const std::string& what, const std::exception& e) {
    ChatLog::Warning("Parlo skipped " + what + ": " + e.what());
}

// A message record as the client keeps it; throws MalformedRecord.
CMessage toMessage(const protobuf::MessageInfo& info, const ChannelKey& key) {
    if (!info.has_commonpart() || !info.has_serverpart())
        throw MalformedRecord("message without its common or server part");
    const auto& c = info.commonpart();
    auto type = CommonHandle::SerToCliMessageType(c.type());
    auto m = CMessage::FromServer(c.content(), info.serverpart().messageid(), info.serverpart().servertime(),
                                  c.senderuserid(), key, type);
    if (type == MessageType::Text) {
        if (auto e = CommonHandle::SerToCliTextExtra(c)) m.messageExtra = std::make_shared<MessageExtra>(*e);
        // The wire type picks the branch, and only afterwards may the type number in the extra
        // replace it. A message sent as wire Text can thus end up with another client type and
        // still have been read as text.
        auto t = CommonHandle::TryGetMessageTypeFromExtra(c);
        if (t != MessageType::Unknown) m.messageType = t;
    } else if (type == MessageType::Broadcast) {
        // Here a failed conversion throws and the whole message is lost; a text or invite with an
        // unreadable extra is kept without one.
        m.broadcastInfo = std::make_shared<BroadcastInfo>(CommonHandle::SerToCliBroadcastInfo(c));
    } else if (type == MessageType::GuildInvite) {
        if (auto e = CommonHandle::SerToCliGuildInfo(c)) m.messageExtra = std::make_shared<MessageExtra>(*e);
    }
    m.isSendByMe = m.sendId == UserData::SelfUserId();
    return m;
}

template <class Map>
void storeSenders(const Map& users) {
    for (const auto& [id, sender] : users) {
        try {
            UserData::AddUserInfo(id, CommonHandle::SerToCliUserInfo(sender));
        } catch (const std::exception& e) {
            skipped("user " + std::to_string(id), e);
        }
    }
}

// The channel list of an init push or a join reply. Unconvertible channels
// (the fallback key) are neither shown nor recorded: their conversion has
// written the one line about them.
void addChannel(std::vector<std::pair<ChannelKey, CChannelInfo>>& channels,
                std::map<std::string, ChannelKey>& ids, std::int32_t type, const std::string& id,
                const std::string& name) {
    ChatLog::Info(id + "   " + std::to_string(type));
    ChannelKey key;
    try {
        key = CommonHandle::ServerToClientChannel(type, id);
    } catch (const std::exception& e) {
        skipped("channel " + id, e);
        return;
    }
    if (CommonHandle::IsFallbackKey(key)) return;
    // Recorded before the duplicate test: world ids "1_a" and "2_a" both map to key "a", giving
    // two entries in ids but one channel, which keeps the first name.
    ids[id] = key;
    for (const auto& [k, v] : channels)
        if (k == key) return; // one record per key; the later wire id still maps to it
    CChannelInfo info(key);
    info.channelName = name;
    channels.emplace_back(key, info);
}
} // namespace

void LoginResultPushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::LoginResultPush>(m);
    ChatLog::Info(std::string("登录状态: ") + (p.result().success() ? "True" : "False"));
    // A refused login is not a login: sends stay refused.
    if (!p.result().success()) return;
    NetInit::SetInitInfo(p.appid(), p.uid(), p.clientid());
    NetInit::SetLoginSuccess();
}

void InitPushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::InitPush>(m);
    ChatLog::Info("Parlo get channel info: " + std::to_string(p.channellist_size()));
    std::vector<std::pair<ChannelKey, CChannelInfo>> channels;
    std::map<std::string, ChannelKey> ids;
    for (const auto& d : p.channeldatalist())
        addChannel(channels, ids, d.channelbase().channeltype(), d.channelbase().channelid(), d.name());
    // Users, id map and channels are all handed over before onComplete runs, so the callback can
    // already count on the pushed channels.
    storeSenders(p.sendusermap());
    wrap_.UpdateServerToClientKey(ids);
    SettingData::AddChannels(channels);
    if (onComplete) onComplete();
}

void UserConfigHandle::HandleData(const protobuf::NetMsg&) {
    if (!HasInit) {
        // A refetch requested before the first reply is covered by this pull, so its flag is
        // cleared to keep the next reply from pulling again.
        refetch_ = false;
        if (onPull) onPull();
        if (onFirstComplete) onFirstComplete();
        // Set last, so a callback that throws leaves the handler in its first state and the next
        // reply tries again.
        HasInit = true;
        return;
    }
    // exchange reads and clears the flag in one atomic step, so one SetRefetch leads to at most
    // one pull. It stands first so that the flag is cleared even without a callback.
    if (refetch_.exchange(false) && onPull) onPull();
}

std::vector<UpdateChannelMessageInfo>
HistoryMsgIdHandle::ServerToClientUpdateChannelInfo(const protobuf::HistoryMsgIdRet& r) {
    std::vector<UpdateChannelMessageInfo> list;
    for (const auto& info : r.channelmsglist()) {
        if (!info.result().success()) continue;
        auto key = wrap_.GetClientChannelKey(info.channelid());
        if (!key) continue;
        UpdateChannelMessageInfo u;
        u.channel = *key;
        // The limit applies per channel and after insertion: with 130 distinct ids the loop below
        // removes 30 from the front of the set and 100 remain.
        u.msgIds.insert(info.msgidlist().begin(), info.msgidlist().end());
        while (u.msgIds.size() > MAX_HISTORY_MSG_ID_COUNT) u.msgIds.erase(u.msgIds.begin());
        u.readMark = info.readmark();
        list.push_back(std::move(u));
    }
    return list;
}

void HistoryMsgIdHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::HistoryMsgIdRet>(m);
    ChatLog::Info("Parlo get msgId: " + std::to_string(p.channelmsglist_size()));
    auto list = ServerToClientUpdateChannelInfo(p);
    SettingData::UpdateChannelMessageInfos(list);
    if (onComplete) onComplete(list);
}

std::map<ChannelKey, MessageSet> HistoryMsgHandle::ServerToClientMessages(const protobuf::HistoryMsgRet& r) {
    std::map<ChannelKey, MessageSet> out;
    if (!r.result().success()) return out;
    ChatLog::Info("return message count: " + std::to_string(r.msglist_size()));
    for (const auto& info : r.msglist()) {
        auto key = wrap_.GetClientChannelKey(info.commonpart().channelid());
        if (!key) continue;
        try {
            // out[*key] is evaluated before the conversion, so a channel whose messages all fail
            // still appears, with an empty set.
            out[*key].insert(CloneMessage(toMessage(info, *key)));
        } catch (const std::exception& e) {
            skipped("message " + std::to_string(info.serverpart().messageid()), e);
        }
    }
    storeSenders(r.sendusermap());
    return out;
}

void HistoryMsgHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::HistoryMsgRet>(m);
    auto map = ServerToClientMessages(p);
    // The refetched first screen after a reconnection replaces what is shown.
    if (wrap_.TakeRefill(m.reqid())) MessageData::SetDelayClear();
    MessageData::AddMessageData(map);
}

void SendMessageRetHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::SendMessageRet>(m);
    ChatLog::Info("Parlo send result: " + p.result().ShortDebugString());
    // -1 stands in when the lookup callback is unset. The same id then either marks the pending
    // message as failed or lets it take the server's id and time.
    std::int32_t pending = getQuasiMessageId ? getQuasiMessageId(m.reqid()) : -1;
    if (!p.result().success()) {
        ChatLog::Warning("消息发送失败");
        MessageData::SetSendMessageErrorState(pending, true);
        return;
    }
    ChatLog::Info("Parlo send confirmed: reqId " + std::to_string(m.reqid()));
    MessageData::UpdateQuasiMessageData(pending, p.serverpart().messageid(), p.serverpart().servertime());
}

void MessagePushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::NewMessagePush>(m);
    // The sender is stored before the message, and a failure here does not stop the message
    // itself. A sender without a user record is passed over without a log line.
    if (p.has_senderinfo() && p.senderinfo().has_userinfo()) {
        try {
            UserData::AddUserInfo(p.senderinfo().userid(), CommonHandle::SerToCliUserInfo(p.senderinfo()));
        } catch (const std::exception& e) {
            skipped("sender " + std::to_string(p.senderinfo().userid()), e);
        }
    }
    const auto& id = p.messageinfo().commonpart().channelid();
    auto key = wrap_.GetClientChannelKey(id);
    ChannelKey k;
    if (key) {
        k = *key;
    } else {
        try {
            // The -1 is the number of PRIVATE_CHAT, so the id must have the three pieces that
            // conversion requires. The key serves this one message and is not added to the id map
            // here.
            k = CommonHandle::ServerToClientChannel(-1, id); // an unknown channel reads as a private chat
        } catch (const std::exception& e) {
            skipped("pushed message", e);
            return;
        }
        if (CommonHandle::IsFallbackKey(k)) return;
    }
    CMessage msg;
    try {
        msg = toMessage(p.messageinfo(), k);
    } catch (const std::exception& e) {
        skipped("pushed message", e);
        return;
    }
    MessageData::AddMessageData(k, msg);
}

void SetChannelReadMarkRetHandle::HandleData(const protobuf::NetMsg& m) {
    ChatLog::Info("Handle: " + m.msgid());
}

void ExitChannelRetHandle::HandleData(const protobuf::NetMsg& m) { ChatLog::Info("Handle:" + m.msgid()); }

void JoinChannelRetHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::JoinChannelRet>(m);
    std::vector<std::pair<ChannelKey, CChannelInfo>> channels;
    std::map<std::string, ChannelKey> ids;
    for (const auto& r : p.joinresultlist()) {
        if (!r.result().success()) {
            ChatLog::Info("Join channel failed: " + r.channelid() + "   " + std::to_string(r.channeltype()));
            continue;
        }
        // addChannel returns nothing, so the size tells whether it recorded a new id: a malformed,
        // unconvertible or repeated id leaves the size unchanged and is not pulled. A second wire
        // id for an existing key does count.
        auto before = ids.size();
        addChannel(channels, ids, r.channeltype(), r.channelid(), "");
        if (ids.size() != before && PullChannelInfo) PullChannelInfo(r.channelid());
    }
    wrap_.UpdateServerToClientKey(ids);
    SettingData::AddChannels(channels);
}

void UserInfoSearchHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::UserInfoRet>(m);
    for (const auto& r : p.resultlist()) {
        if (!r.result().success()) continue;
        try {
            // The conversion runs before the call it feeds, so a result without its user record
            // throws first and nothing is stored under a default id.
            UserData::AddUserInfoAndTrigger(r.userinfo().userid(), CommonHandle::SerToCliUserInfo(r));
        } catch (const std::exception& e) {
            skipped("search result", e);
        }
    }
}

void UserInfoChangePushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::UserInfoChangePush>(m);
    if (!p.has_serveruser()) return;
    UserTitle title;
    // Converted before the update starts, so a change without a title leaves the stored user as it
    // is. The update then replaces the title and no other field.
    try {
        title = CommonHandle::ServerUserInfoToUserTitle(p.serveruser());
    } catch (const std::exception& e) {
        skipped("user change", e);
        return;
    }
    UserData::UpdateUserInfo(p.userid(), [&](CUserInfo& u) { u.title = title; });
}

void MutedPushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::MutedPush>(m);
    // Pushes about other users are ignored. Below, -1 and positive durations select different text
    // keys; 0 or another negative number changes nothing.
    if (p.uid() != UserData::SelfUserId()) return;
    if (p.duration() == -1) SettingInfo::SetMuteSettings(true, MuteType::INPUT_FIELD, "PellixChat00199", 0);
    else if (p.duration() > 0)
        SettingInfo::SetMuteSettings(true, MuteType::INPUT_FIELD, "PellixChat00198", p.duration() * 10000);
}

void DeleteHistoryPushHandle::HandleData(const protobuf::NetMsg& m) {
    auto p = parse<protobuf::DeleteHistoryPush>(m);
    // Passes on each user with the time given for them; this handler removes no messages itself.
    for (const auto& [user, time] : p.usermap()) UserData::AddMuteUserInfo(user, time);
}

} // namespace zq::parlo
