#pragma once
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/channel_base_info.h"
#include "chat/client/data/update_channel_message_info.h"
#include "core/common/zq_singleton.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zq::parlo {

// The channels the user is in, the default and the selected channel. Under
// the stores' one lock; reads and events hand out copies.
class SettingData : public ZqSingleton<SettingData> {
    friend class ZqSingleton<SettingData>;
    SettingData() = default;

public:
    // Selection.
    static void SetChannel(const ChannelKey& channel);
    static bool TrySetChannelByChannelType(ChannelType type);
    static void TryInitDefaultChannel(const ChannelKey& channel);
    static ChannelKey SelectChannel();
    static ChannelKey DefaultChannel();

    // Records.
    static void AddChannels(const std::vector<std::pair<ChannelKey, CChannelInfo>>& channels);
    static void AddChannel(const ChannelKey& channel, bool shouldTrigger);
    static bool AddChannel(const ChannelKey& channel, const CChannelInfo& info);
    static bool IsLanguageChannelExist();
    static bool DeleteChannelByType(ChannelType type);
    static void DeleteChannel(const ChannelKey& channel);
    static void ResetLanguageChannel(const ChannelKey& newChannel);
    static void UpdateChannelBaseInfo(const ChannelBaseInfo& info);
    static void UpdateChannelMessageInfos(const std::vector<UpdateChannelMessageInfo>& updates);
    static void UpdateChannelLastMessage(const ChannelKey& channel, const MessagePtr& message,
                                         bool shouldTrigger);
    static void UpdateChannelInfo(const ChannelKey& channel, std::int64_t messageId);
    static void SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark, bool shouldTrigger);
    static void UpdateChannelWithNewMessagePush(const ChannelKey& channel, const MessagePtr& message);
    static void UpdateChannelWithUserInfoUpdate(std::int64_t userId);
    static void Clear();

    // Reading (copies).
    static std::optional<CChannelInfo> TryGetChannelInfo(const ChannelKey& channel);
    // The record as the store holds it, sharing its last message (extra
    // included), not the display copy that events carry.
    static std::optional<CChannelInfo> TryGetChannelByChannelType(ChannelType type);
    static std::set<std::int64_t> GetChannelMsgIds(const ChannelKey& channel);
    static std::vector<std::pair<ChannelKey, CChannelInfo>> GetTotalChannelInfos();
    static bool HasInit();

private:
    CChannelInfo* find(const ChannelKey& k);
    void sendUpdate(const CChannelInfo& info, bool moveUp);

    // In insertion order: the by-kind lookups take the first or the last.
    std::vector<std::pair<ChannelKey, CChannelInfo>> channelInfos_;
    ChannelKey defaultChannel_{ChannelType::WORLD};
    ChannelKey selectChannel_{ChannelType::WORLD};
    bool hasInit_ = false;
};

bool IsMutexChannelType(ChannelType t);

} // namespace zq::parlo
