#pragma once
#include "chat/client/data/broadcast_info.h"
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/c_message.h"

#include <string>
#include <vector>

namespace zq::parlo {

// The text keys of the chat client; the texts come from the host.
struct LangCustomKey {
    static constexpr const char* SEND_LIMIT = "PellixChat00081";
    static constexpr const char* REPEAT_LIMIT = "PellixChat00234";
    static constexpr const char* EMOJI = "PellixChat00067";
    static constexpr const char* DYNAMIC_EMOJI = "PellixChat00099";
    static constexpr const char* GUILD_INVITE = "PellixChat00237";
    static constexpr const char* LANGUAGE_CHANNEL = "PellixChat00051";
    static constexpr const char* GUILD_CHANNEL = "PellixChat00053";
    static constexpr const char* LOCAL_CHANNEL = "PellixChat00194";
    static constexpr const char* LANG_ZH_CN_CHANNEL = "lang_zh_CN_channel";
    static constexpr const char* LANG_EN_CHANNEL = "lang_en_channel";
    static constexpr const char* LANG_RU_CHANNEL = "lang_ru_channel";
    static constexpr const char* LANG_PT_CHANNEL = "lang_pt_channel";
    static constexpr const char* HIDDEN_MUTE_MESSAGE = "PellixChat00235";
    static constexpr const char* SEND_MESSAGE_TOO_LONG = "PellixChat00054";
};

// The text side of the chat views' shared helpers: stored message texts into
// shown rich text, words and broadcasts into text, channel names and the
// default length limit. Remote texts are never used as format strings, and
// other users' text and names cannot bring tags of their own.
class CommonUIHandle {
public:
    enum class TextType : int { TEXT = 1, MULTILANGUAGE = 2, IMAGE = 3 };
    static constexpr std::size_t kDefaultSendLimit = 200; // UTF-16 code units

    static void CheckAndReplaceTextSprite(std::string& showText);
    static void CheckAndReplaceAtInfo(std::string& showText, const CMessage& msg);
    static void CheckAndReplaceWord(std::string& showText, const CMessage& msg);
    static void HiddenMuteMessage(std::string& showText, const CMessage& msg);
    // The four rewrites in their order, after escaping another user's tags.
    static void ApplyDisplayRewrites(std::string& showText, const CMessage& msg);

    static std::string MessageExtraTextWordToString(const TextWord& word);
    static std::string BroadcastInfoToString(const BroadcastInfo& info);
    static std::string ChannelKeyToChannelName(const CChannelInfo& info);
    static std::string GetLangCustom(const std::string& key, bool needToUppercase = false);
    static bool CheckSendMessageLimit(const std::string& message, MessageType type, ChannelType channel);
    static bool DefaultCheckSendMessageLimit(const std::string& message);

    // "{n}" replaced by hand; placeholders that are malformed or out of range stay as written.
    static std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& args);
    // A '<' can no longer open a tag.
    static std::string EscapeRichText(const std::string& text);
    static std::size_t Utf16Length(const std::string& utf8);

    static void InitCanvasRootSortingOrder(int order);
    static int GetCanvasRootSortingOrder();
};

} // namespace zq::parlo
