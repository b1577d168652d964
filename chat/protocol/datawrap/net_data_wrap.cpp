/*
 * Turns chat operations into requests sent through NetInit, and hands each received envelope to
 * the handler registered under its message name. Logging in is a chain in which each reply
 * triggers the next request: InitPush leads to ConfigReq, ConfigRet to HistoryMsgIdReq, and
 * HistoryMsgIdRet to HistoryMsgReq. SetBaseInfo must come before Init, because the connection and
 * the server ids are built from the stored base info. Handlers run on the network thread while
 * sends come from callers, so the base info, id map, request map and refill state each have their
 * own mutex. CheckState and Exit clear the per-connection state but keep the handlers.
 */
#include "chat/protocol/datawrap/net_data_wrap.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/util/c_util.h"
#include "chat/protocol/datawrap/common_handle.h"
#include "chat/protocol/net_init.h"
#include "chat/protocol/request_builder.h"

#include <algorithm>

namespace zq::parlo {

std::shared_ptr<DataWrapInterface> NetDataWrap::Shared() {
    // The aliasing constructor pairs an empty owner with the singleton's address, so the result is
    // non-null yet has no control block, and dropping the last copy deletes nothing.
    return std::shared_ptr<DataWrapInterface>(std::shared_ptr<void>(), &Instance());
}

NetDataWrap::BaseInfo NetDataWrap::Base() const {
    // Returns a copy, so callers such as ChannelKeyToServerId work on one consistent snapshot
    // after the lock is gone, even if SetBaseInfo runs meanwhile.
    std::lock_guard lk(baseMu_);
    return base_;
}

void NetDataWrap::SetBaseInfo(std::string url, std::int32_t appId, std::int64_t userId, std::int32_t serverId,
                              std::string defaultLang, InitFinishCallback cb) {
    // The url is logged before the assignment below moves it away.
    ChatLog::Info("Parlo SerUrl: " + url);
    std::lock_guard lk(baseMu_);
    base_ = {std::move(url), appId, userId, serverId, std::move(defaultLang), std::move(cb)};
}

int NetDataWrap::send(const std::string& bytes, const std::string& typeName) {
    return NetInit::SendMsg(bytes, typeName);
}

void NetDataWrap::Init() {
    // Handlers go in before the connection starts, because Dispatch reads handles_ without a lock
    // and may run as soon as messages arrive.
    RegisterDataHandle();
    // A lost connection travels as the chat bus's closed event.
    NetInit::SetClosedEventSink([] { EventManage::SendEvent(Events::netExceptionClosedEvent()); });
    if (!NetInit::IsConnecting()) InitConnection();
}

void NetDataWrap::InitConnection() {
    auto b = Base();
    // The receiver captures a raw this, which relies on the singleton outliving the connection.
    NetInit::Init(b.url, b.appId, b.userId, b.serverId, [this](const protobuf::NetMsg& m) { Dispatch(m); });
}

void NetDataWrap::RegisterDataHandle() {
    // Exit leaves the handlers in place, so a second Init returns here and keeps the existing
    // objects and their callbacks.
    if (!handles_.empty()) return;
    auto add = [this](const char* name, std::unique_ptr<NetDataHandle> h) -> NetDataHandle* {
        // The raw pointer stays valid when the vector grows, since only the unique_ptr moves and
        // the handler itself stays at its heap address.
        auto* raw = h.get();
        handles_.emplace_back(name, std::move(h));
        return raw;
    };
    add("LoginResultPush", std::make_unique<LoginResultPushHandle>());
    auto* init = static_cast<InitPushHandle*>(add("InitPush", std::make_unique<InitPushHandle>(*this)));
    init->onComplete = [this] { SendUserConfig(); };
    userConfig_ = static_cast<UserConfigHandle*>(add("ConfigRet", std::make_unique<UserConfigHandle>()));
    userConfig_->onPull = [this] { pullTotalChannelInfo(); };
    userConfig_->onFirstComplete = [this] {
        // The callback is copied now and queued as a timer event, so it runs from the TimeEventMgr
        // tick and not on the network thread that handles ConfigRet.
        auto cb = Base().initFinishCallback;
        TimeEventMgr::RegisterTimeEvent(0, [cb] {
            if (cb) cb(true);
        });
    };
    auto* ids =
        static_cast<HistoryMsgIdHandle*>(add("HistoryMsgIdRet", std::make_unique<HistoryMsgIdHandle>(*this)));
    ids->onComplete = [this](const std::vector<UpdateChannelMessageInfo>& l) { PullFirstScreenMessage(l); };
    add("HistoryMsgRet", std::make_unique<HistoryMsgHandle>(*this));
    auto* sent =
        static_cast<SendMessageRetHandle*>(add("SendMessageRet", std::make_unique<SendMessageRetHandle>()));
    sent->getQuasiMessageId = [this](std::int32_t r) { return GetQuasiMessageId(r); };
    add("NewMessagePush", std::make_unique<MessagePushHandle>(*this));
    add("SetChannelReadMarkRet", std::make_unique<SetChannelReadMarkRetHandle>());
    add("ExitChannelRet", std::make_unique<ExitChannelRetHandle>());
    auto* join = static_cast<JoinChannelRetHandle*>(
        add("JoinChannelRet", std::make_unique<JoinChannelRetHandle>(*this)));
    // Joining refreshes one channel through the same id request as login, so its reply also ends
    // in PullFirstScreenMessage.
    join->PullChannelInfo = [this](const std::string& id) { pullChannelInfo(id); };
    add("UserInfoChangePush", std::make_unique<UserInfoChangePushHandle>());
    add("UserInfoRet", std::make_unique<UserInfoSearchHandle>());
    add("MutedPush", std::make_unique<MutedPushHandle>());
    add("DeleteHistoryPush", std::make_unique<DeleteHistoryPushHandle>());
}

std::vector<std::string> NetDataWrap::HandlerNames() const {
    std::vector<std::string> out;
    for (const auto& [n, h] : handles_) out.push_back(n);
    return out;
}

void NetDataWrap::Dispatch(const protobuf::NetMsg& m) {
    // Names are compared exactly, in registration order, and the first match ends the search. An
    // exception from HandleData is not caught here and reaches the connection.
    for (const auto& [name, h] : handles_)
        if (name == m.msgid()) {
            h->HandleData(m);
            return;
        }
    ChatLog::Warning("找不到对应的数据处理器 " + m.msgid());
}

std::optional<ChannelKey> NetDataWrap::GetClientChannelKey(const std::string& channelId) const {
    std::lock_guard lk(serverIdMu_);
    auto it = serverChannelIdToChannelKey_.find(channelId);
    if (it == serverChannelIdToChannelKey_.end()) return std::nullopt;
    // The key is copied out under the lock, so the result survives a later clear of the map.
    return it->second;
}

void NetDataWrap::UpdateServerToClientKey(const std::map<std::string, ChannelKey>& map) {
    std::lock_guard lk(serverIdMu_);
    // Merges into the map: known ids are overwritten and ids absent from the argument stay. Only
    // CheckState and Exit remove entries.
    for (const auto& [id, key] : map) serverChannelIdToChannelKey_[id] = key;
}

std::size_t NetDataWrap::ServerIdCount() const {
    std::lock_guard lk(serverIdMu_);
    return serverChannelIdToChannelKey_.size();
}

// Builds the server's id from a client key. With appId 9, world channel "1" becomes "C9_1".
// Callers that need only the id take the first half of the pair.
std::pair<std::string, NetChannelType> NetDataWrap::ChannelKeyToServerId(const ChannelKey& k) const {
    auto b = Base();
    switch (k.type_) {
    case ChannelType::WORLD:
        return {"C" + std::to_string(b.appId) + "_" + k.channelId, NetChannelType::WORLD};
    case ChannelType::GUILD:
        return {"C" + std::to_string(b.appId) + "_" + k.channelId, NetChannelType::GUILD};
    case ChannelType::PRIVATE_CHAT: {
        // Ordering the two user ids gives both sides of a conversation the same id: user 42
        // writing to 7 and user 7 writing to 42 both get "P9_7_42".
        auto lo = std::min(b.userId, k.userId), hi = std::max(b.userId, k.userId);
        return {"P" + std::to_string(b.appId) + "_" + std::to_string(lo) + "_" + std::to_string(hi),
                NetChannelType::PRIVATE_CHAT};
    }
    case ChannelType::LANGUAGE: {
        // A language key keeps its server id unchanged and carries its wire type as text in
        // extraInfo. "EN" parses; "en" does not, and then the id is still returned but with type
        // UNKNOWN.
        auto t = ParseNetChannelType(k.extraInfo);
        if (!t) {
            ChatLog::Error("Parse language channel failed");
            return {k.channelId, NetChannelType::UNKNOWN};
        }
        return {k.channelId, *t};
    }
    default:
        return {"", NetChannelType::UNKNOWN};
    }
}

std::int32_t NetDataWrap::GetQuasiMessageId(std::int32_t reqId) const {
    std::lock_guard lk(reqMu_);
    auto it = netReqIdToQuasiMessageId_.find(reqId);
    // -1 stands for an unknown request. The entry is not removed by the lookup, so asking again
    // gives the same answer until the map is cleared.
    return it == netReqIdToQuasiMessageId_.end() ? -1 : it->second;
}

void NetDataWrap::SendUserConfig() {
    auto u = SettingInfo::GetUserInfo();
    // Without user info no ConfigReq goes out, and the login chain stops here because the later
    // steps wait for its reply.
    if (!u) return;
    RequestBuilder::SelfUser s;
    s.userId = u->userId;
    s.userName = u->userName;
    s.serverId = u->serverId;
    s.language = LanguageLowerName(u->language);
    s.level = u->level;
    s.allianceId = u->allianceId;
    s.allianceName = u->allianceName;
    s.allianceRank = u->allianceRank;
    s.headPic = u->headPicUrl;
    if (u->extraUserInfo) {
        s.hasExtra = true;
        s.headBoxImageId = u->extraUserInfo->headBoxImageId;
        s.messageBubbleId = u->extraUserInfo->messageBubbleId;
    }
    send(RequestBuilder::ConfigRequest(s).SerializeAsString(), "ConfigReq");
}

// Returns true while a connection is up or being made, and false when it had to start a new one.
// The second check keeps repeated closed events from starting several connections.
bool NetDataWrap::CheckState() {
    if (NetInit::CheckConnectState()) return true;
    if (NetInit::IsConnecting()) return true;
    {
        std::lock_guard lk(serverIdMu_);
        // The map has to be refilled through UpdateServerToClientKey on the new connection;
        // pullTotalChannelInfo sends nothing while it is empty.
        serverChannelIdToChannelKey_.clear();
    }
    {
        std::lock_guard lk(reqMu_);
        // Request ids belong to the lost connection, so a lookup with one of them now yields -1.
        netReqIdToQuasiMessageId_.clear();
    }
    {
        // The stores are cleared when the refetched first screen arrives, so
        // what is shown stays until its replacement is there.
        std::lock_guard lk(refillMu_);
        // The flag waits for the next successful PullFirstScreenMessage, which exchanges it for
        // that request's id.
        reconnected_ = true;
        refillReqIds_.clear();
    }
    // Must precede InitConnection: the next ConfigRet may arrive on the network thread at once,
    // and it has to pull the channels again.
    if (userConfig_) userConfig_->SetRefetch();
    InitConnection();
    return false;
}

void NetDataWrap::SendChatMessage(const ChannelKey& channel, const std::string& content,
                                  std::int32_t quasiMessageId, MessageType messageType,
                                  std::shared_ptr<const MessageExtra> extra) {
    auto [id, type] = ChannelKeyToServerId(channel);
    auto b = Base();
    ChatLog::Debug("Parlo send to channel " + id);
    RequestBuilder::ChatMessage m;
    m.channelId = id;
    m.channelType = static_cast<int>(type);
    m.content = content;
    m.type = CommonHandle::CliToSerMessageType(messageType);
    m.senderUserId = b.userId;
    m.sendLocalTime = CUtil::GetCurrentTimeStrampMs();
    m.serverId = b.serverId;
    m.receiverId = channel.userId;
    if (extra) m.extra = CommonHandle::CliToSerMessageExtra(*extra, messageType);
    int reqId = -1;
    {
        // Held across the send: the reply is looked up under this lock, so it
        // cannot overtake the entry.
        std::lock_guard lk(reqMu_);
        reqId = send(RequestBuilder::SendMessageRequest(m).SerializeAsString(), "SendMessageReq");
        // A refused send returns -1 and is never stored, so -1 cannot become a key.
        if (reqId != -1) netReqIdToQuasiMessageId_[reqId] = quasiMessageId;
    }
    // Done after reqMu_ is released, so the message store is not called with the request lock
    // held.
    if (reqId == -1) MessageData::SetSendMessageErrorState(quasiMessageId, true);
}

// Requests the page just older than the oldest message held. With ids 1 to 45 and 26 as the oldest
// held, it asks for 25 down to 6; the next call, from 6, asks for 5 down to 1.
void NetDataWrap::PullHistoryMessage(const ChannelKey& channel) {
    auto ids = SettingData::GetChannelMsgIds(channel);
    if (ids.empty()) return;
    auto bound = MessageData::GetFirstMessageId(channel);
    // -1 means no message is held, so there is no point to page from. The second test guarantees
    // at least one older id, so the request below is never empty.
    if (bound == -1 || *ids.begin() >= bound) return;
    std::vector<std::int64_t> older;
    // upper_bound lands just past the bound and the loop steps back before reading. This works
    // whether or not the bound itself is in the set; if it is, it is skipped.
    for (auto it = ids.upper_bound(bound); it != ids.begin();) {
        --it;
        if (*it == bound) continue;
        older.push_back(*it);
        if (static_cast<int>(older.size()) == FIRST_SCREEN_MESSAGE_COUNT) break;
    }
    send(RequestBuilder::HistoryMsgRequest(older).SerializeAsString(), "HistoryMsgReq");
}

void NetDataWrap::SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark) {
    send(RequestBuilder::ReadMarkRequest(ChannelKeyToServerId(channel).first, readMark).SerializeAsString(),
         "SetChannelReadMarkReq");
}

void NetDataWrap::ExitChannel(const ChannelKey& channel) {
    auto [id, type] = ChannelKeyToServerId(channel);
    send(RequestBuilder::ExitChannelRequest(static_cast<int>(type), id).SerializeAsString(),
         "ExitChannelReq");
}

void NetDataWrap::JoinChannel(const ChannelKey& channel) {
    auto [id, type] = ChannelKeyToServerId(channel);
    send(RequestBuilder::JoinChannelRequest(static_cast<int>(type), id).SerializeAsString(),
         "JoinChannelReq");
}

void NetDataWrap::ModifyChannelInfo(const ChannelBaseInfo&) {}

void NetDataWrap::SearchUserInfo(std::int64_t userId) {
    send(RequestBuilder::UserInfoRequest(userId).SerializeAsString(), "UserInfoReq");
}

// Drops the session state, taking each lock on its own and never two together. The base info and
// handlers remain, so Init can start a new session.
void NetDataWrap::Exit() {
    if (userConfig_) userConfig_->Exit();
    {
        std::lock_guard lk(serverIdMu_);
        serverChannelIdToChannelKey_.clear();
    }
    {
        std::lock_guard lk(reqMu_);
        netReqIdToQuasiMessageId_.clear();
    }
    {
        std::lock_guard lk(refillMu_);
        reconnected_ = false;
        refillReqIds_.clear();
    }
    NetInit::Exit();
}

void NetDataWrap::pullTotalChannelInfo() {
    std::vector<std::string> ids;
    {
        std::lock_guard lk(serverIdMu_);
        // Ids are copied out so that the logging and the send happen without the map lock.
        for (const auto& [id, key] : serverChannelIdToChannelKey_) ids.push_back(id);
    }
    if (ids.empty()) return;
    for (const auto& id : ids) ChatLog::Info("Parlo pull channel: " + id);
    send(RequestBuilder::HistoryMsgIdRequest(ids).SerializeAsString(), "HistoryMsgIdReq");
}

void NetDataWrap::pullChannelInfo(const std::string& channelId) {
    ChatLog::Info("Parlo pull channelId: " + channelId);
    send(RequestBuilder::HistoryMsgIdRequest({channelId}).SerializeAsString(), "HistoryMsgIdReq");
}

void NetDataWrap::PullFirstScreenMessage(const std::vector<UpdateChannelMessageInfo>& list) {
    std::vector<std::int64_t> ids;
    for (const auto& entry : list) {
        int n = 0;
        // Walks each channel's ids from the end, taking at most 20. A channel with ids 1 to 45
        // contributes 45 down to 26, and one with 101 to 103 contributes all three. Everything
        // goes into a single request.
        for (auto it = entry.msgIds.rbegin(); it != entry.msgIds.rend() && n < FIRST_SCREEN_MESSAGE_COUNT;
             ++it, ++n)
            ids.push_back(*it);
    }
    // Held across the send so that a fast reply, which asks TakeRefill under the same lock, cannot
    // look before its id is inserted.
    std::lock_guard lk(refillMu_);
    int reqId = send(RequestBuilder::HistoryMsgRequest(ids).SerializeAsString(), "HistoryMsgReq");
    // If the send is refused the flag stays set, and the next first-screen request becomes the
    // refill instead.
    if (reconnected_ && reqId != -1) {
        refillReqIds_.insert(reqId);
        reconnected_ = false;
    }
}

bool NetDataWrap::TakeRefill(std::int32_t reqId) {
    std::lock_guard lk(refillMu_);
    // Erasing is the test: the first call for a marked id removes it and returns true, and a
    // repeat returns false.
    return refillReqIds_.erase(reqId) > 0;
}

} // namespace zq::parlo
