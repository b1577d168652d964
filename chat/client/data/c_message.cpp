/*
 * Builds, copies and orders messages. A server message carries messageId and leaves quasiMessageId
 * at 0; a pending one does the reverse and is flagged as the user's own.
 */
#include "chat/client/data/c_message.h"

namespace zq::parlo {

// isSendByMe stays false whatever sendId is.
CMessage CMessage::FromServer(std::string message, std::int64_t messageId, std::int64_t timeStamp,
                              std::int64_t sendId, ChannelKey channel, MessageType type) {
    CMessage m;
    m.message = std::move(message);
    m.messageId = messageId;
    m.timeStamp = timeStamp;
    m.sendId = sendId;
    m.channelKey = std::move(channel);
    m.messageType = type;
    return m;
}

CMessage CMessage::Pending(std::string message, std::int32_t quasiMessageId, std::int64_t timeStamp,
                           ChannelKey channel, MessageType type) {
    CMessage m;
    m.message = std::move(message);
    m.quasiMessageId = quasiMessageId;
    m.isQuasiMessage = true;
    m.isSendByMe = true;
    m.timeStamp = timeStamp;
    m.channelKey = std::move(channel);
    m.messageType = type;
    return m;
}

CMessage CMessage::CopyOf(const CMessage& o) {
    CMessage m = o;
    // Dropped first, so that only the replace-word kind is put back below; mention info does not
    // survive, and CheckAndReplaceAtInfo leaves such a copy unchanged.
    m.messageExtra.reset();
    if (o.broadcastInfo) m.broadcastInfo = std::make_shared<BroadcastInfo>(*o.broadcastInfo);
    if (o.messageExtra && o.messageExtra->type_ == MessageExtraType::COMMON_REPLACE_WORD) {
        std::vector<TextWord> words;
        if (o.messageExtra->commonReplaceWord) words = *o.messageExtra->commonReplaceWord;
        m.messageExtra = std::make_shared<MessageExtra>(MessageExtra::ReplaceWords(std::move(words)));
    }
    return m;
}

// Pending messages all have messageId 0, so two with one time stamp compare equal here;
// PendingOrder then separates them.
int CMessage::CompareTo(const CMessage& o) const {
    if (timeStamp != o.timeStamp) return timeStamp < o.timeStamp ? -1 : 1;
    if (messageId != o.messageId) return messageId < o.messageId ? -1 : 1;
    return 0;
}

// Unlike CopyOf, keeps every kind of extra and shares the broadcast and extra objects.
MessagePtr CloneMessage(const CMessage& m) { return std::make_shared<CMessage>(m); }

} // namespace zq::parlo
