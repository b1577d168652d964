#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/channel_base_info.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zq::parlo {

// One known channel, owned by the channel store; the store hands out copies.
struct CChannelInfo {
    ChannelKey channel;
    std::string channelName, iconPic, subIconPic, subIconColor;
    MessagePtr lastMessage; // the store's own copy, replaced, never changed
    std::string lastMessageSendName;
    std::vector<std::int32_t> users;
    std::set<std::int64_t> msgIds;
    std::int64_t readMark = 0;
    std::int64_t pullMark = 0;

    CChannelInfo() = default;
    explicit CChannelInfo(ChannelKey key) : channel(std::move(key)) {}
    explicit CChannelInfo(const ChannelBaseInfo& base)
        : channel(base.channel), channelName(base.channelName), iconPic(base.iconPic),
          subIconPic(base.subIconPic), subIconColor(base.subIconColor) {}
    // The copy that events carry: the last message as its display copy.
    static CChannelInfo CopyOf(const CChannelInfo& other);
};

} // namespace zq::parlo
