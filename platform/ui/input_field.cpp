#include "platform/ui/input_field.h"

#include "platform/ui/text.h"

#include <algorithm>

namespace zq {

namespace {
std::u32string toU32(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}
std::string toU8(const std::u32string& s) {
    std::string o;
    for (char32_t c : s) {
        if (c < 0x80) o += static_cast<char>(c);
        else if (c < 0x800) {
            o += static_cast<char>(0xC0 | (c >> 6));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            o += static_cast<char>(0xE0 | (c >> 12));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            o += static_cast<char>(0xF0 | (c >> 18));
            o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return o;
}
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAlpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
} // namespace

bool InputField::validates(CharacterValidation v, const std::u32string& t, int pos, char32_t c) {
    switch (v) {
    case CharacterValidation::None:
        return true;
    case CharacterValidation::Integer:
        if (isDigit(c)) return !(pos == 0 && !t.empty() && t[0] == '-');
        return c == '-' && pos == 0 && t.find(U'-') == std::u32string::npos;
    case CharacterValidation::Decimal:
        if (isDigit(c)) return !(pos == 0 && !t.empty() && t[0] == '-');
        if (c == '.') return t.find(U'.') == std::u32string::npos;
        return c == '-' && pos == 0 && t.find(U'-') == std::u32string::npos;
    case CharacterValidation::Alphanumeric:
        return isDigit(c) || isAlpha(c);
    case CharacterValidation::Name:
        if (isAlpha(c)) return true;
        return c == ' ' && pos > 0 && t[static_cast<std::size_t>(pos) - 1] != ' ';
    case CharacterValidation::EmailAddress:
        if (isDigit(c) || isAlpha(c)) return true;
        if (c == '@') return t.find(U'@') == std::u32string::npos;
        return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
    }
    return true;
}

void InputField::setText(std::string t) {
    std::u32string u = toU32(t);
    if (characterLimit > 0 && static_cast<int>(u.size()) > characterLimit)
        u.resize(static_cast<std::size_t>(characterLimit));
    std::string n = toU8(u);
    caret_ = std::min(caret_, static_cast<int>(u.size()));
    if (n == text_) return;
    text_ = std::move(n);
    changed();
}

void InputField::setCaretPosition(int c) { caret_ = std::clamp(c, 0, static_cast<int>(toU32(text_).size())); }

void InputField::changed() {
    if (Text* t = textComponent.get()) t->text = text_;
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Select();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    focused_ = true;
    caret_ = static_cast<int>(toU32(text_).size());
}

void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    if (focused_) {
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnSubmit(BaseEventData&) {
    if (focused_) {
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    std::u32string t = toU32(text_);
    for (char32_t c : toU32(utf8)) {
        if (c == '\b') {
            if (caret_ > 0) {
                t.erase(static_cast<std::size_t>(caret_) - 1, 1);
                --caret_;
                text_ = toU8(t);
                changed();
            }
            continue;
        }
        if (c == '\n' && !multiLine) {
            focused_ = false;
            onEndEdit.Invoke(text_);
            return;
        }
        if (characterLimit > 0 && static_cast<int>(t.size()) >= characterLimit) continue;
        if (!validates(characterValidation, t, caret_, c)) continue;
        if (onValidateInput) c = onValidateInput(text_, caret_, c);
        if (c == 0) continue;
        t.insert(static_cast<std::size_t>(caret_), 1, c);
        ++caret_;
        text_ = toU8(t);
        changed();
    }
}

} // namespace zq
