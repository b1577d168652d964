#pragma once
#include "tools/chat_peer/chat_service.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::tools {

// The guild history the run command's chat service starts with: six
// messages over the last two hours (an hour's gap among them), a broadcast,
// a big emoji, a red packet, a land-rescue call and a guild invitation,
// from three users.
struct DemoHistory {
    static std::vector<ChatService::User> Users();
    static std::vector<ChatService::Message> Guild(std::int64_t nowMs);
};

} // namespace zq::tools
