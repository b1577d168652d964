#pragma once
#include "chat/client/data/user_title.h"

#include <cstdint>
#include <string>

namespace zq::parlo {

// A user as the chat client shows it.
struct CUserInfo {
    std::int64_t userId = 0;
    std::string userName;
    std::string avatarId;
    std::int32_t avatarFrame = 0; // 0: no frame
    std::int32_t bubbleId = 0;
    UserTitle title;
};

} // namespace zq::parlo
