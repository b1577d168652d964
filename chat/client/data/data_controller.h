#pragma once
#include "chat/client/data/channel_base_info.h"
#include "chat/client/data/c_message.h"
#include "chat/client/data/data_wrap_interface.h"
#include "core/common/zq_singleton.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace zq::parlo {

// The entry through which the chat's user actions reach the stores and the
// message layer. Network calls are skipped while no message layer is installed.
class DataController : public ZqSingleton<DataController> {
    friend class ZqSingleton<DataController>;
    DataController() = default;

public:
    static void Init(std::shared_ptr<DataWrapInterface> dataWrap);
    static void UpdateUserInfo();
    // Gives the message its pending id, stores it, then sends it; returns the id.
    static std::int32_t SendChatMessage(const ChannelKey& channel, const std::string& message,
                                        MessageType type, std::shared_ptr<const MessageExtra> extra);
    static void ReSendChatMessage(std::int32_t quasiMessageId);
    static void PullHistoryMessage(const ChannelKey& channel, bool isGetTop, const MessagePtr& msg);
    static void SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark, bool shouldTrigger);
    static void SetChannelReadMarkToServer(const ChannelKey& channel, std::int64_t readMark);
    static void ExitChannel(const ChannelKey& channel);
    static void JoinChannel(const ChannelBaseInfo& info);
    static void UpdateChannelInfo(const ChannelBaseInfo& info);
    static void ModifyChannelInfo(const ChannelBaseInfo& info);
    static void ResetLanguageChannel(const ChannelKey& channel);
    static bool CheckDataWrapState();
    static void SearchUserInfo(std::int64_t userId);
    static void Exit();
    static std::shared_ptr<DataWrapInterface> DataWrap();

private:
    std::mutex mu_;
    std::shared_ptr<DataWrapInterface> dataWrap_;
    std::int32_t seq_ = 0; // the last pending id given out
};

} // namespace zq::parlo
