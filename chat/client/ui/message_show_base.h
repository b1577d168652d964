#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/c_user_info.h"

namespace zq::parlo {

// An extra view a message row places under its content (red packets, land
// rescues): it draws the message and answers the height it adds to the row.
class MessageShowBase {
public:
    virtual ~MessageShowBase() = default;
    virtual float UpdateValue(const CMessage& msg, const CUserInfo& userInfo, float textHeight) = 0;
};

} // namespace zq::parlo
