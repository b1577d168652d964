#pragma once
#include <optional>
#include <string>

namespace zq::parlo {

// One rich-text word of a broadcast, an invite or a replace-word list.
// textType: 1 plain text, 2 a text key, 3 an inline sprite name.
struct TextWord {
    std::optional<std::string> text;
    int textType = 1;
    std::optional<std::string> textColor;
    bool canClick = false;
    std::optional<std::string> clickParam;

    TextWord() = default;
    TextWord(std::optional<std::string> text_, int textType_ = 1, std::optional<std::string> textColor_ = {},
             bool canClick_ = false, std::optional<std::string> clickParam_ = {})
        : text(std::move(text_)), textType(textType_), textColor(std::move(textColor_)), canClick(canClick_),
          clickParam(std::move(clickParam_)) {}
    // "TextWord: text= {0} textType= {1} textColor= {2}"
    std::string ToString() const;
};

} // namespace zq::parlo
