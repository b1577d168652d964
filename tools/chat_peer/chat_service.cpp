/*
 * Plays the service behind a ChatPeer from tables held in memory. The peer calls onLogin, respond
 * and translate, which build protobuf or JSON answers, while the owner adds messages, sends pushes
 * and changes the translation answer through the public methods. Both sides share the options,
 * messages, id counter and translation records, so each access takes mu_. Replies carry the
 * request's reqId and pushes carry -1.
 */
#include "tools/chat_peer/chat_service.h"

#include "chat/protocol/schema/channel.pb.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/misc.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <algorithm>
#include <chrono>

namespace zq::tools {

namespace {
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Puts a backslash before quotes and backslashes; other bytes, UTF-8 included, pass unchanged.
std::string jsonEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        o += c;
    }
    return o;
}
} // namespace

// The callbacks capture this and may run on the peer's thread, so the peer is created last, when
// the tables and the mutex already exist.
ChatService::ChatService(Options options) : options_(std::move(options)) {
    ChatPeer::Options o;
    o.echo = false;
    o.onLogin = [this] { return onLogin(); };
    o.respond = [this](const std::string& id, const std::string& d, int r) { return respond(id, d, r); };
    o.http = [this](const std::string& t, const std::string& b) { return translate(t, b); };
    peer_ = std::make_unique<ChatPeer>(std::move(o));
}

// The peer calls back into this object and so must go before the members its callbacks use. Keep
// peer_ declared last as well, which gives the same order.
ChatService::~ChatService() { peer_.reset(); }

// Zero means "assign" for both id and time. An id given by the caller is kept and does not move
// nextId_, so such ids must stay clear of the counter's range, which starts at 1000. A channel not
// seen before gets its list here.
std::int64_t ChatService::AddMessage(const std::string& channelId, Message m) {
    std::lock_guard lk(mu_);
    if (m.id == 0) m.id = nextId_++;
    if (m.time == 0) m.time = nowMs();
    messages_[channelId].push_back(m);
    return m.id;
}

std::int64_t ChatService::PushMessage(const std::string& channelId, std::int64_t sender,
                                      const std::string& content) {
    return PushMessage(channelId, Message{0, 0, sender, content, 1, {}});
}

std::int64_t ChatService::PushMessage(const std::string& channelId, Message m) {
    const std::int64_t sender = m.sender;
    // AddMessage works on its own copy: only the id comes back, and a time it filled in is in the
    // stored message while m.time is still 0.
    m.id = AddMessage(channelId, m);
    protobuf::NewMessagePush push;
    auto* c = push.mutable_messageinfo()->mutable_commonpart();
    c->set_channelid(channelId);
    c->set_content(m.content);
    c->set_type(static_cast<protobuf::MessageType>(m.type));
    c->set_senderuserid(sender);
    if (!m.extra.empty()) c->set_extra(m.extra);
    auto* s = push.mutable_messageinfo()->mutable_serverpart();
    s->set_messageid(m.id);
    {
        // mu_ is not recursive, so it can be taken only after AddMessage has released it. The
        // block ends before the push, which therefore runs without the lock the peer's callbacks
        // need.
        std::lock_guard lk(mu_);
        s->set_servertime(messages_[channelId].back().time);
        // A sender who is not among the users, such as 0, leaves the sender info unset; the
        // message still goes out with its sender id.
        for (const auto& u : options_.users)
            if (u.id == sender) {
                push.mutable_senderinfo()->set_userid(u.id);
                push.mutable_senderinfo()->mutable_userinfo()->set_username(u.name);
                push.mutable_senderinfo()->mutable_userinfo()->set_headpic(u.headPic);
            }
    }
    peer_->push({"NewMessagePush", push.SerializeAsString(), -1});
    return m.id;
}

// Only tells the clients: no mute is recorded, and SendMessageReq is refused by refuseSends alone.
void ChatService::PushMute(std::int64_t uid, std::int64_t duration) {
    protobuf::MutedPush p;
    p.set_uid(uid);
    p.set_duration(duration);
    peer_->push({"MutedPush", p.SerializeAsString(), -1});
}

// Sends a map with this one user in it. The stored messages stay, so history requests still return
// them.
void ChatService::PushDeleteHistory(std::int64_t uid, std::int64_t time) {
    protobuf::DeleteHistoryPush p;
    (*p.mutable_usermap())[uid] = time;
    peer_->push({"DeleteHistoryPush", p.SerializeAsString(), -1});
}

// All three change under one lock, so a request never gets the new status with the old texts.
void ChatService::SetTranslate(int status, std::string code, std::vector<std::string> texts) {
    std::lock_guard lk(mu_);
    options_.translateStatus = status;
    options_.translateCode = std::move(code);
    options_.translateTexts = std::move(texts);
}

// Returns a copy, because translate may append at any time. An index here and in TranslateTargets
// refers to the same request.
std::vector<std::string> ChatService::TranslateBodies() const {
    std::lock_guard lk(mu_);
    return translateBodies_;
}

std::vector<std::string> ChatService::TranslateTargets() const {
    std::lock_guard lk(mu_);
    return translateTargets_;
}

std::vector<ChatPeer::Step> ChatService::onLogin() {
    std::lock_guard lk(mu_);
    protobuf::InitPush p;
    // The list is shared by all sessions, so channels joined earlier through JoinChannelReq are
    // announced too.
    for (const auto& c : options_.channels) {
        auto* base = p.add_channellist();
        base->set_channeltype(c.type);
        base->set_channelid(c.id);
        // Each channel goes out twice in the same order: its base alone in one list, and the base
        // with the name in the other.
        auto* d = p.add_channeldatalist();
        *d->mutable_channelbase() = *base;
        d->set_name(c.name);
    }
    for (const auto& u : options_.users) {
        auto& s = (*p.mutable_sendusermap())[u.id];
        s.set_userid(u.id);
        s.mutable_userinfo()->set_userid(u.id);
        s.mutable_userinfo()->set_username(u.name);
        s.mutable_userinfo()->set_headpic(u.headPic);
    }
    return {{"InitPush", p.SerializeAsString(), -1}};
}

// Picks the answer by msgId and holds mu_ throughout, so nothing in here may call AddMessage or
// another method that locks.
std::vector<ChatPeer::Step> ChatService::respond(const std::string& msgId, const std::string& data,
                                                 int reqId) {
    std::lock_guard lk(mu_);
    if (msgId == "ConfigReq") {
        protobuf::ConfigRet r;
        r.mutable_result()->set_success(true);
        return {{"ConfigRet", r.SerializeAsString(), reqId}};
    }
    if (msgId == "HistoryMsgIdReq") {
        protobuf::HistoryMsgIdReq q;
        q.ParseFromString(data);
        protobuf::HistoryMsgIdRet r;
        std::vector<std::string> ids;
        for (const auto& [id, from] : q.channelmsgidmap()) ids.push_back(id);
        // A protobuf map has no fixed order; sorting makes the reply the same on each run.
        std::sort(ids.begin(), ids.end());
        for (const auto& id : ids) {
            auto* info = r.add_channelmsglist();
            info->set_channelid(id);
            bool known = false;
            for (const auto& c : options_.channels)
                if (c.id == id) {
                    known = true;
                    info->set_readmark(c.readMark);
                }
            // Success means the channel is in the options, not that it has messages. An id without
            // any gets an empty list from operator[].
            info->mutable_result()->set_success(known);
            for (const auto& m : messages_[id]) info->add_msgidlist(m.id);
        }
        return {{"HistoryMsgIdRet", r.SerializeAsString(), reqId}};
    }
    if (msgId == "HistoryMsgReq") {
        protobuf::HistoryMsgReq q;
        q.ParseFromString(data);
        protobuf::HistoryMsgRet r;
        r.mutable_result()->set_success(true);
        // The request names ids without channels, so all channels are searched. Messages come back
        // in the order asked for, and ids found nowhere are left out.
        for (auto want : q.msgidlist())
            for (const auto& [channel, list] : messages_)
                for (const auto& m : list)
                    if (m.id == want) {
                        auto* info = r.add_msglist();
                        auto* c = info->mutable_commonpart();
                        c->set_channelid(channel);
                        c->set_content(m.content);
                        c->set_type(static_cast<protobuf::MessageType>(m.type));
                        c->set_senderuserid(m.sender);
                        if (!m.extra.empty()) c->set_extra(m.extra);
                        info->mutable_serverpart()->set_messageid(m.id);
                        info->mutable_serverpart()->set_servertime(m.time);
                    }
        for (const auto& u : options_.users) {
            auto& s = (*r.mutable_sendusermap())[u.id];
            s.set_userid(u.id);
            s.mutable_userinfo()->set_userid(u.id);
            s.mutable_userinfo()->set_username(u.name);
            s.mutable_userinfo()->set_headpic(u.headPic);
        }
        return {{"HistoryMsgRet", r.SerializeAsString(), reqId}};
    }
    if (msgId == "SendMessageReq") {
        protobuf::SendMessageReq q;
        q.ParseFromString(data);
        protobuf::SendMessageRet r;
        // Refused before anything is stored, so no id is used up.
        if (options_.refuseSends) {
            r.mutable_result()->set_success(false);
            r.mutable_result()->set_opcode(protobuf::Mute);
            return {{"SendMessageRet", r.SerializeAsString(), reqId}};
        }
        // Stored directly because mu_ is already held; the ids come from the same counter as
        // AddMessage's. The sender gets the id and time in the reply, and no push goes to the
        // sessions.
        Message m{nextId_++, nowMs(), q.commonpart().senderuserid(), q.commonpart().content(),
                  q.commonpart().type(), q.commonpart().extra()};
        messages_[q.commonpart().channelid()].push_back(m);
        r.mutable_result()->set_success(true);
        r.mutable_result()->set_opcode(protobuf::SendMsgSuccess);
        r.mutable_serverpart()->set_messageid(m.id);
        r.mutable_serverpart()->set_servertime(m.time);
        return {{"SendMessageRet", r.SerializeAsString(), reqId}};
    }
    if (msgId == "JoinChannelReq") {
        protobuf::JoinChannelReq q;
        q.ParseFromString(data);
        protobuf::JoinChannelRet r;
        for (const auto& want : q.joinreqlist()) {
            auto* j = r.add_joinresultlist();
            j->mutable_result()->set_success(true);
            j->set_channeltype(want.channeltype());
            // Without an id the channel is named after its type: type 3 gives "L3".
            std::string id =
                want.has_channelid() ? want.channelid() : "L" + std::to_string(want.channeltype());
            j->set_channelid(id);
            // From now on HistoryMsgIdReq reports the channel as known.
            options_.channels.push_back({id, want.channeltype(), "", 0});
        }
        return {{"JoinChannelRet", r.SerializeAsString(), reqId}};
    }
    if (msgId == "SetChannelReadMarkReq") return {{"SetChannelReadMarkRet", "", reqId}};
    if (msgId == "ExitChannelReq") return {{"ExitChannelRet", "", reqId}};
    if (msgId == "UserInfoReq") {
        protobuf::UserInfoReq q;
        q.ParseFromString(data);
        protobuf::UserInfoRet r;
        // Unknown users are left out of the result rather than reported as failed.
        for (auto id : q.useridlist())
            for (const auto& u : options_.users)
                if (u.id == id) {
                    auto* e = r.add_resultlist();
                    e->mutable_result()->set_success(true);
                    e->set_userid(id);
                    e->mutable_userinfo()->set_userid(id);
                    e->mutable_userinfo()->set_username(u.name);
                }
        return {{"UserInfoRet", r.SerializeAsString(), reqId}};
    }
    // An unknown msgId gets no answer at all.
    return {};
}

std::pair<int, std::string> ChatService::translate(const std::string& target, const std::string& body) {
    std::lock_guard lk(mu_);
    // Searching from position 0 only makes this a prefix test: "/translate?x=1" passes,
    // "/v1/translate" gets 404 and is not recorded.
    if (target.rfind("/translate", 0) != 0) return {404, ""};
    translateTargets_.push_back(target);
    translateBodies_.push_back(body);
    // Checked after recording, so a test can also inspect requests that were answered with an
    // error.
    if (options_.translateStatus != 200) return {options_.translateStatus, "server error"};
    std::string data = "[";
    // The number of entries follows the configured texts, not the request; with none, data is an
    // empty array.
    for (std::size_t i = 0; i < options_.translateTexts.size(); ++i) {
        if (i) data += ",";
        data += "{\"text\":\"" + jsonEscape(options_.translateTexts[i]) +
                "\",\"sourLangCode\":\"en\",\"success\":true,\"cached\":false}";
    }
    data += "]";
    return {200, "{\"code\":\"" + jsonEscape(options_.translateCode) + "\",\"data\":" + data + "}"};
}

} // namespace zq::tools
