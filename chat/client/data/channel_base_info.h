#pragma once
#include "chat/client/data/channel_key.h"

#include <string>

namespace zq::parlo {

// What the host gives to join, describe or rename a channel; a value.
struct ChannelBaseInfo {
    ChannelKey channel;
    std::string channelName;
    std::string iconPic;
    std::string subIconPic;
    std::string subIconColor;

    ChannelBaseInfo() = default;
    ChannelBaseInfo(ChannelType type, std::string channelId, std::string name, std::string icon,
                    std::string subIcon, std::string subIconColor_ = "")
        : channel(type, std::move(channelId)), channelName(std::move(name)), iconPic(std::move(icon)),
          subIconPic(std::move(subIcon)), subIconColor(std::move(subIconColor_)) {}
};

} // namespace zq::parlo
