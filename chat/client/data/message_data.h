#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/chat_events.h"
#include "core/common/zq_singleton.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zq::parlo {

// The chat's messages per channel: confirmed ones, pending sends (also by
// pending id) and the unread ones that mention the own user. Every operation
// holds the stores' one lock; results and events carry copies.
class MessageData : public ZqSingleton<MessageData> {
    friend class ZqSingleton<MessageData>;
    MessageData() = default;

public:
    static constexpr int MAX_COUNT_ONE_TIME = 20;

    // Reading.
    static MessageSet GetMessageData();
    static std::pair<MessageSet, MessagePtr> GetFirstScreenMessageData();
    static bool CheckAndUpdateMessage(const ChannelKey& channel, bool isGetTop, const MessagePtr& msg,
                                      bool getAll);
    static std::int32_t GetUnReadMessageCount(const ChannelKey& channel, std::int64_t readMark);
    static std::int64_t GetFirstMessageId(const ChannelKey& channel);
    static std::optional<CMessage> TryGetQuasiMessageData(std::int32_t quasiMessageId);
    static std::optional<MessageSet> TryGetAtMeMessage(const ChannelKey& channel);
    static bool HasAtMeMessage(const ChannelKey& channel);
    static bool FilterBlackUserMessage(const CMessage& message);
    // The channel's confirmed messages (copies), for tests and views.
    static MessageSet ChannelMessages(const ChannelKey& channel);
    static PendingSet ChannelPendingMessages(const ChannelKey& channel);
    static std::size_t PendingCount();

    // Writing.
    static void AddMessageData(const std::map<ChannelKey, MessageSet>& channels);
    static void AddMessageData(const ChannelKey& channel, const MessageSet& messages, bool shouldTrigger);
    static void AddMessageData(const ChannelKey& channel, const CMessage& message);
    static void AddQuasiMessageData(const ChannelKey& channel, const CMessage& message);
    static void UpdateQuasiMessageData(std::int32_t quasiMessageId, std::int64_t serMessageId,
                                       std::int64_t serTimeStamp);
    static void SetSendMessageErrorState(std::int32_t quasiMessageId, bool state);
    static void SetReSendQuasiMessageState(std::int32_t quasiMessageId);
    static void RemoveChannelMessageData(const ChannelKey& channel);
    static void RemoveAtMeMessage(const ChannelKey& channel);
    static void HandleSwitchChannel();
    static void SetDelayClear();
    static bool DelayClear();
    // Confirmed, pending and the pending index go; the at-me marks too.
    static void Clear();

private:
    struct Channel {
        MessageSet set;
        std::set<std::int64_t> ids; // non-zero server ids held
    };
    int addInner(const ChannelKey& channel, MessageSet& incoming);
    bool addInner(const ChannelKey& channel, const MessagePtr& message);
    void trySetAtMe(const ChannelKey& channel, const MessagePtr& message);
    void send(UpdateMessageEvent& e);

    std::map<ChannelKey, Channel> messageData_;
    std::map<ChannelKey, PendingSet> quasiMessageData_;
    std::map<std::int32_t, MessagePtr> totalQuasiMessage_;
    std::map<ChannelKey, MessageSet> atMeMessages_;
    bool hasInit_ = false;
    bool delayClear_ = false;
};

} // namespace zq::parlo
