/*
 * Hangs a character check and a text mirror on an input field. On waking, the tool compiles its
 * two built-in patterns and installs the callbacks. Each typed character is then turned into a
 * string of its own and searched with the compiled patterns, while value changes and the end of
 * editing copy the field's text across.
 */
#include "ui/widgets/input_emoji_filter_tool.h"

#include "platform/base/log.h"
#include "platform/engine/object_remap.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

namespace zq {

namespace {

std::wstring wide(const std::string& utf8Text) {
    std::u32string u = utf8::decode(utf8Text);
    return std::wstring(u.begin(), u.end());
}

std::wregex compile(const std::string& pattern) {
    static_assert(sizeof(wchar_t) == 4, "patterns match whole code points");
    // ECMAScript expressions have no \p classes, so this one pattern is built by hand as a range
    // of code points: U+1F600 falls into it, U+263A does not.
    if (pattern == InputEmojiFilterTool::kSurrogates)
        return std::wregex(std::wstring{L'[', wchar_t(0x10000), L'-', wchar_t(0x10FFFF), L']'});
    return std::wregex(wide(pattern), std::regex::ECMAScript);
}

} // namespace

void InputEmojiFilterTool::awake() {
    InputField* field = input.get();
    if (!field || !text.get()) return;
    AddPatterns(kSurrogates);
    AddPatterns(kDingbats);
    // The callbacks hold a Ref and look the tool up on each call; once it gives null, characters
    // pass unchanged and nothing is mirrored.
    Ref<InputEmojiFilterTool> self(this);
    field->onValidateInput = [self](const std::string& t, int i, char32_t c) -> char32_t {
        auto* f = self.get();
        return f ? f->MyOnValidateInput(t, i, c) : c;
    };
    auto mirror = [self](std::string value) {
        if (auto* f = self.get())
            if (Text* t = f->text.get()) t->text = value;
    };
    field->onEndEdit.AddListener(mirror);
    field->onValueChanged.AddListener(mirror);
}

void InputEmojiFilterTool::remapReferences(const ObjectRemap& copies) {
    copies.apply(input);
    copies.apply(text);
}

// The pattern is compiled before its text is stored, so a refused one leaves both lists unchanged
// and in step.
void InputEmojiFilterTool::AddPatterns(const std::string& s) {
    try {
        compiled_.push_back(compile(s));
    } catch (const std::regex_error& e) {
        EngineLog::instance().warning("InputEmojiFilterTool: pattern \"" + s + "\" refused: " + e.what());
        return;
    }
    listPattern_.push_back(s);
}

void InputEmojiFilterTool::ClearPatterns(const std::string&) {
    listPattern_.clear();
    compiled_.clear();
}

bool InputEmojiFilterTool::BEmoji(const std::string& s) const {
    const std::wstring w = wide(s);
    for (const std::wregex& r : compiled_)
        if (std::regex_search(w, r)) return true;
    return false;
}

char32_t InputEmojiFilterTool::MyOnValidateInput(const std::string&, int, char32_t addedChar) const {
    if (compiled_.empty()) return addedChar;
    return BEmoji(utf8::encode(std::u32string(1, addedChar))) ? U'\0' : addedChar;
}

} // namespace zq
