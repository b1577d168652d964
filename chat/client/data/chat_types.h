#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::parlo {

// The chat client's own enumerations, independent of the wire schema.
enum class ChannelType : std::int32_t { UNKNOWN = 1, WORLD = 2, PRIVATE_CHAT = 3, LANGUAGE = 4, GUILD = 5 };

enum class MessageType : std::int32_t {
    Unknown = 1,
    Text = 2,
    Broadcast = 3,
    Emoji = 4,
    Gif = 5,
    GuildInvite = 6,
    LandRescue = 7,
    GuildRedPacket = 8,
    Flag = 100,
};

enum class BroadcastType : std::int32_t { Unknown = 1, Guide = 2, World = 3 };

enum class MessageExtraType : std::int32_t {
    UNKNOWN = 0,
    GAME_INVITE = 1,
    AT_INFO = 2,
    IMAGE_INFO = 3,
    COMMON_REPLACE_WORD = 4,
};

enum class Language : std::int32_t {
    ZH_CN = 0,
    ZH_TW,
    VI,
    UK,
    TR,
    TH,
    RU,
    RO,
    PT,
    PL,
    NO,
    NL,
    KO,
    JA,
    IT,
    ID,
    FR,
    FA,
    ES,
    EN,
    DE,
    AR,
};

enum class MuteType : std::int32_t { INPUT_FIELD = 1, POP_UP = 2 };

const char* ChannelTypeName(ChannelType t);
const char* MessageTypeName(MessageType t);
const char* LanguageName(Language l);
// "zh_cn", "en": what the configuration request and the translation send.
std::string LanguageLowerName(Language l);
// By its name ("EN") or its number ("19"); none for anything else.
std::optional<Language> ParseLanguage(std::string_view text);
bool IsDefinedMessageType(std::int32_t value);
bool IsDefinedChannelType(std::int32_t value);

} // namespace zq::parlo
