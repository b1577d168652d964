#pragma once
#include "chat/client/data/chat_types.h"

#include <string>

namespace zq::parlo {

// The small message record handed to the host: a channel's newest text.
struct LightWeightMessage {
    std::string content;
    std::string sendName;
    MessageType messageType = MessageType::Text;
    ChannelType channelType = ChannelType::UNKNOWN;
};

} // namespace zq::parlo
