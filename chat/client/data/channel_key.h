#pragma once
#include "chat/client/data/chat_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zq::parlo {

// The identity of a channel everywhere in the chat client; a value.
struct ChannelKey {
    ChannelType type_ = ChannelType::UNKNOWN;
    std::int64_t userId = -1; // the other user of a private chat
    std::string channelId;    // the host's id of a world or guild channel
    std::string extraInfo;    // a language channel's wire type name ("EN")

    ChannelKey() = default;
    explicit ChannelKey(ChannelType type) : type_(type) {}
    ChannelKey(ChannelType type, std::int64_t user) : type_(type), userId(user) {}
    ChannelKey(ChannelType type, std::string id) : type_(type), channelId(std::move(id)) {}
    ChannelKey(ChannelType type, const char* id) : type_(type), channelId(id) {}

    bool operator==(const ChannelKey&) const = default;
    // By type, channel id, user id, extra info.
    bool operator<(const ChannelKey& o) const;
    std::size_t Hash() const;
};

struct ChannelKeyHash {
    std::size_t operator()(const ChannelKey& k) const { return k.Hash(); }
};

} // namespace zq::parlo
