#pragma once
#include "chat/client/data/broadcast_info.h"
#include "chat/client/data/channel_key.h"
#include "chat/client/data/message_extra.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace zq::parlo {

// One chat message. The stores own their messages and hand out copies; the
// broadcast and extra parts are never changed once set, so copies share them.
struct CMessage {
    std::string message;
    MessageType messageType = MessageType::Unknown;
    std::int64_t messageId = 0;
    std::int64_t sendId = 0;
    bool isSendByMe = false;
    std::int32_t quasiMessageId = 0;
    bool isQuasiMessage = false;
    ChannelKey channelKey;
    std::int64_t timeStamp = 0;
    bool sendFailed = false;
    std::shared_ptr<const BroadcastInfo> broadcastInfo;
    std::shared_ptr<const MessageExtra> messageExtra;

    // A message from the server.
    static CMessage FromServer(std::string message, std::int64_t messageId, std::int64_t timeStamp,
                               std::int64_t sendId, ChannelKey channel, MessageType type);
    // A pending message sent here.
    static CMessage Pending(std::string message, std::int32_t quasiMessageId, std::int64_t timeStamp,
                            ChannelKey channel, MessageType type);
    // The display copy: a replace-word extra is carried (its words copied),
    // any other kind of extra is not.
    static CMessage CopyOf(const CMessage& other);

    // Same server id and same pending id.
    bool Equals(const CMessage& other) const {
        return messageId == other.messageId && quasiMessageId == other.quasiMessageId;
    }
    // By time stamp, then message id.
    int CompareTo(const CMessage& other) const;
};

using MessagePtr = std::shared_ptr<CMessage>;

// Every sorted set of messages: time stamp, then message id.
struct MessageOrder {
    bool operator()(const MessagePtr& a, const MessagePtr& b) const { return a->CompareTo(*b) < 0; }
};
using MessageSet = std::set<MessagePtr, MessageOrder>;

// Pending messages of one channel: two sent in the same millisecond are
// told apart by their pending ids.
struct PendingOrder {
    bool operator()(const MessagePtr& a, const MessagePtr& b) const {
        int c = a->CompareTo(*b);
        if (c != 0) return c < 0;
        return a->quasiMessageId < b->quasiMessageId;
    }
};
using PendingSet = std::set<MessagePtr, PendingOrder>;

MessagePtr CloneMessage(const CMessage& m);
template <class Set>
MessageSet CloneSet(const Set& s) {
    MessageSet out;
    for (const auto& m : s) out.insert(CloneMessage(*m));
    return out;
}

} // namespace zq::parlo
