#pragma once
#include "chat/client/data/chat_types.h"
#include "chat/client/data/text_word.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::parlo {

// One mentioned user.
struct AtInfo {
    std::int64_t userId = 0;
    std::string userName;
};

// The card of a guild-invite message.
struct GameInvite {
    TextWord backgroundImage;
    TextWord title;
    std::vector<TextWord> content;
    TextWord clickTip;
};

// A picture (big emoji).
struct ImageInfo {
    int width = 0;
    int height = 0;
    std::string url;
    std::string urlThumb;
};

// A message's optional extra part: one payload, matching type_. The payload
// records live here with the one record that carries them.
struct MessageExtra {
    MessageExtraType type_ = MessageExtraType::UNKNOWN;
    std::optional<GameInvite> inviteInfo;
    std::optional<std::vector<AtInfo>> atInfos;
    std::optional<ImageInfo> imageInfo;
    std::optional<std::vector<TextWord>> commonReplaceWord;

    MessageExtra() = default;
    static MessageExtra Invite(GameInvite v);
    static MessageExtra Mentions(std::vector<AtInfo> v);
    static MessageExtra Image(ImageInfo v);
    static MessageExtra ReplaceWords(std::vector<TextWord> v);
};

} // namespace zq::parlo
