/*
 * Orders and hashes channel keys over the same four fields that equality compares, so equal keys
 * meet in both ordered and hashed containers.
 */
#include "chat/client/data/channel_key.h"

#include <tuple>

namespace zq::parlo {

bool ChannelKey::operator<(const ChannelKey& o) const {
    return std::tie(type_, channelId, userId, extraInfo) <
           std::tie(o.type_, o.channelId, o.userId, o.extraInfo);
}

std::size_t ChannelKey::Hash() const {
    return std::hash<int>()(static_cast<int>(type_)) + std::hash<std::int64_t>()(userId) +
           std::hash<std::string>()(channelId) + std::hash<std::string>()(extraInfo);
}

} // namespace zq::parlo
