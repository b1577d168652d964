#pragma once
#include "chat/client/data/channel_key.h"

#include <cstdint>
#include <set>

namespace zq::parlo {

// One channel's part of the server's id-list reply.
struct UpdateChannelMessageInfo {
    ChannelKey channel;
    std::set<std::int64_t> msgIds;
    std::int64_t readMark = 0;
};

} // namespace zq::parlo
