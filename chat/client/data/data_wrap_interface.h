#pragma once
#include "chat/client/data/channel_base_info.h"
#include "chat/client/data/c_message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zq::parlo {

// The message layer as the data layer sees it.
class DataWrapInterface {
public:
    virtual ~DataWrapInterface() = default;
    virtual void Init() = 0;
    virtual void SendUserConfig() = 0;
    // True while connected or connecting; false once it started a reconnect.
    virtual bool CheckState() = 0;
    virtual void SendChatMessage(const ChannelKey& channel, const std::string& message,
                                 std::int32_t quasiMessageId, MessageType messageType,
                                 std::shared_ptr<const MessageExtra> extra) = 0;
    virtual void PullHistoryMessage(const ChannelKey& channel) = 0;
    virtual void SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark) = 0;
    virtual void ExitChannel(const ChannelKey& channel) = 0;
    virtual void Exit() = 0;
    virtual void JoinChannel(const ChannelKey& channel) = 0;
    virtual void ModifyChannelInfo(const ChannelBaseInfo& info) = 0;
    virtual void SearchUserInfo(std::int64_t userId) = 0;
};

} // namespace zq::parlo
