/*
 * Converts the chat enumerations to and from text and checks raw numbers against them. Language
 * names sit in one table indexed by enumerator value, which the name lookup, its lower-case form
 * and the parser share. Channel and message types go through switches, with the unknown name as
 * fallback.
 */
#include "chat/client/data/chat_types.h"

#include <array>
#include <cctype>
#include <charconv>

namespace zq::parlo {

namespace {
// The position is the enumerator's value, so this order must match Language exactly: index 0 is
// ZH_CN, 19 is EN, 21 is AR.
constexpr std::array<const char*, 22> kLanguages = {"ZH_CN", "ZH_TW", "VI", "UK", "TR", "TH", "RU", "RO",
                                                    "PT",    "PL",    "NO", "NL", "KO", "JA", "IT", "ID",
                                                    "FR",    "FA",    "ES", "EN", "DE", "AR"};
}

const char* ChannelTypeName(ChannelType t) {
    switch (t) {
    case ChannelType::UNKNOWN:
        return "UNKNOWN";
    case ChannelType::WORLD:
        return "WORLD";
    case ChannelType::PRIVATE_CHAT:
        return "PRIVATE_CHAT";
    case ChannelType::LANGUAGE:
        return "LANGUAGE";
    case ChannelType::GUILD:
        return "GUILD";
    }
    // Reached when the number behind t matches no enumerator, for instance after a cast from an
    // unchecked integer.
    return "UNKNOWN";
}

const char* MessageTypeName(MessageType t) {
    switch (t) {
    case MessageType::Unknown:
        return "Unknown";
    case MessageType::Text:
        return "Text";
    case MessageType::Broadcast:
        return "Broadcast";
    case MessageType::Emoji:
        return "Emoji";
    case MessageType::Gif:
        return "Gif";
    case MessageType::GuildInvite:
        return "GuildInvite";
    case MessageType::LandRescue:
        return "LandRescue";
    case MessageType::GuildRedPacket:
        return "GuildRedPacket";
    case MessageType::Flag:
        return "Flag";
    }
    return "Unknown";
}

const char* LanguageName(Language l) {
    // A negative value turns into a huge unsigned one, so the single comparison below catches both
    // ends of the range.
    auto i = static_cast<std::size_t>(l);
    return i < kLanguages.size() ? kLanguages[i] : "ZH_CN";
}

std::string LanguageLowerName(Language l) {
    std::string s = LanguageName(l);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<Language> ParseLanguage(std::string_view text) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (text == kLanguages[i]) return static_cast<Language>(i);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number inside the table: "19" gives EN, while "19x" stops early and
    // "22" or "-1" is out of range. Names match in upper case only, so "en" gives none.
    if (ec == std::errc() && p == text.data() + text.size() && !text.empty() && v >= 0 &&
        v < static_cast<int>(kLanguages.size()))
        return static_cast<Language>(v);
    return std::nullopt;
}

// Flag stands apart at 100, hence the second test; 0 is not defined, but Unknown (1) is.
bool IsDefinedMessageType(std::int32_t v) { return (v >= 1 && v <= 8) || v == 100; }
bool IsDefinedChannelType(std::int32_t v) { return v >= 1 && v <= 5; }

} // namespace zq::parlo
