#pragma once
#include "chat/client/data/chat_types.h"
#include "chat/client/data/text_word.h"

#include <string>
#include <vector>

namespace zq::parlo {

// A broadcast's template key and the words that fill its placeholders.
struct BroadcastInfo {
    std::string broadcastContentKey;
    std::vector<TextWord> replaceWord;
    BroadcastType broadcastType = BroadcastType::Unknown;
};

} // namespace zq::parlo
