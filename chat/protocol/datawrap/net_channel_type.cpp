/*
 * Translates the service's channel types to fixed names and back through one table, and tells
 * which of them stand for a language.
 */
#include "chat/protocol/datawrap/net_channel_type.h"

#include <array>
#include <utility>

namespace zq::parlo {

namespace {
// A type absent from this table prints as "UNKNOWN" and cannot be parsed back, so a new enum value
// needs its row and a larger array size here.
constexpr std::array<std::pair<NetChannelType, const char*>, 10> kNames = {{
    {NetChannelType::UNKNOWN, "UNKNOWN"},
    {NetChannelType::WORLD, "WORLD"},
    {NetChannelType::GUILD, "GUILD"},
    {NetChannelType::ZH_CN, "ZH_CN"},
    {NetChannelType::EN, "EN"},
    {NetChannelType::FR, "FR"},
    {NetChannelType::DE, "DE"},
    {NetChannelType::PT, "PT"},
    {NetChannelType::RU, "RU"},
    {NetChannelType::PRIVATE_CHAT, "PRIVATE_CHAT"},
}};
}

const char* NetChannelTypeName(NetChannelType t) {
    for (const auto& [v, n] : kNames)
        if (v == t) return n;
    return "UNKNOWN";
}

std::optional<NetChannelType> ParseNetChannelType(std::string_view name) {
    for (const auto& [v, n] : kNames)
        if (name == n) return v;
    return std::nullopt;
}

bool IsLanguageNetChannelType(NetChannelType t) {
    auto v = static_cast<int>(t);
    return v >= 101 && v <= 106;
}

} // namespace zq::parlo
