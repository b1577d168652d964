#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <regex>
#include <string>
#include <vector>

namespace zq {

class InputField;
class Text;

// Refuses emoji while typing into a field, and mirrors the field's text
// into a text component. Characters are matched as whole code points: the
// pattern "\p{Cs}" (a surrogate half in UTF-16) stands for every character
// beyond U+FFFF; other patterns are ECMAScript expressions.
class InputEmojiFilterTool : public Component {
public:
    const char* typeName() const override { return "InputEmojiFilterTool"; }
    static constexpr const char* kSurrogates = "\\p{Cs}";
    static constexpr const char* kDingbats = "[\\u2702-\\u27B0]";

    InputEmojiFilterTool() = default;
    // A copy starts with no patterns: it adds its own when it wakes.
    InputEmojiFilterTool(const InputEmojiFilterTool& o) : Component(o), input(o.input), text(o.text) {}

    Ref<InputField> input;
    Ref<Text> text;
    void remapReferences(const ObjectRemap& copies) override;

    void awake() override;
    // A pattern that does not compile is refused with a warning.
    void AddPatterns(const std::string& s);
    void ClearPatterns(const std::string& ignored = {});
    bool BEmoji(const std::string& s) const;
    char32_t MyOnValidateInput(const std::string& text, int charIndex, char32_t addedChar) const;

    const std::vector<std::string>& listPattern() const { return listPattern_; }

private:
    std::vector<std::string> listPattern_;
    std::vector<std::wregex> compiled_;
};

} // namespace zq
