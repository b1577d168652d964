#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::parlo {

// The service's channel types (the wire field channelType).
enum class NetChannelType : std::int32_t {
    UNKNOWN = 0,
    WORLD = 1,
    GUILD = 2,
    ZH_CN = 101,
    EN = 102,
    FR = 103,
    DE = 104,
    PT = 105,
    RU = 106,
    PRIVATE_CHAT = -1,
};

const char* NetChannelTypeName(NetChannelType t);
// By its exact (case-sensitive) name.
std::optional<NetChannelType> ParseNetChannelType(std::string_view name);
bool IsLanguageNetChannelType(NetChannelType t);

} // namespace zq::parlo
