/*
 * Copies a channel with a newly allocated last message, so copy and source share no message
 * object.
 */
#include "chat/client/data/c_channel_info.h"

namespace zq::parlo {

CChannelInfo CChannelInfo::CopyOf(const CChannelInfo& o) {
    CChannelInfo c = o;
    if (o.lastMessage) c.lastMessage = std::make_shared<CMessage>(CMessage::CopyOf(*o.lastMessage));
    return c;
}

} // namespace zq::parlo
