/*
 * Keeps an editable text as UTF-8 and edits it as code points, so limits, positions and erasures
 * count characters and not bytes. Typed input reaches OnTextInput, which works only between
 * OnSelect and the end of the edit, and passes through the checks one character at a time. Typed
 * edits and both text setters end in changed, which refreshes the shown text before it notifies.
 * The focused_ flag also makes each edit send onEndEdit once.
 */
#include "platform/ui/input_field.h"
#include "platform/ui/utf8.h"

#include "platform/ui/text.h"

#include <algorithm>

namespace zq {

namespace {
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAlpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
} // namespace

// Judges c against the text before insertion, with pos as the index it would take. In "-5" a digit
// at 0 is refused, since it would land before the minus.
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

// Cuts the text to the limit but does not run the character validation. The comparison comes after
// the cut: with a limit of 3, setting "abcd" over "abc" notifies nobody.
void InputField::setText(std::string t) {
    std::u32string u = utf8::decode(t);
    if (characterLimit > 0 && static_cast<int>(u.size()) > characterLimit)
        u.resize(static_cast<std::size_t>(characterLimit));
    std::string n = utf8::encode(u);
    caret_ = std::min(caret_, static_cast<int>(u.size()));
    if (n == text_) return;
    text_ = std::move(n);
    changed();
}

void InputField::SetTextWithoutNotify(std::string t) {
    std::u32string u = utf8::decode(t);
    if (characterLimit > 0 && static_cast<int>(u.size()) > characterLimit)
        u.resize(static_cast<std::size_t>(characterLimit));
    text_ = utf8::encode(u);
    caret_ = std::min(caret_, static_cast<int>(u.size()));
    changed(false);
}

void InputField::setCaretPosition(int c) {
    caret_ = std::clamp(c, 0, static_cast<int>(utf8::decode(text_).size()));
}

void InputField::changed(bool notify) {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Select();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    focused_ = true;
    caret_ = static_cast<int>(utf8::decode(text_).size());
}

// Whichever of submit, newline or deselect comes first clears focused_, so the others send
// nothing. The flag falls before the event, so a handler that deselects the field does not end the
// edit twice.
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

void InputField::OnTextInput(std::string_view typed) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    for (char32_t c : utf8::decode(typed)) {
        // Decoded again for each character, because an onValueChanged handler may have replaced
        // the text or moved the caret during the previous one.
        std::u32string t = utf8::decode(text_);
        int at = stringPositionOf(caret_);
        if (c == '\b') {
            if (at > 0) {
                t.erase(static_cast<std::size_t>(at) - 1, 1);
                text_ = utf8::encode(t);
                caret_ = caretPositionOf(at - 1);
                changed();
            }
            continue;
        }
        // The rest of the input is dropped with the return: "ab\ncd" inserts "ab" and ends the
        // edit.
        if (c == '\n' && !multiLine) {
            focused_ = false;
            onEndEdit.Invoke(text_);
            return;
        }
        // Skips this character without leaving the loop, so a later "\b" or "\n" in the same input
        // still works on a full field.
        if (characterLimit > 0 && static_cast<int>(t.size()) >= characterLimit) continue;
        if (!validates(characterValidation, t, at, c)) continue;
        if (onValidateInput) c = onValidateInput(text_, at, c);
        if (c == 0) continue;
        t.insert(static_cast<std::size_t>(at), 1, c);
        text_ = utf8::encode(t);
        // Set before changed, so a caret moved by a handler stays where the handler put it.
        caret_ = caretPositionOf(at + 1);
        changed();
    }
}

void InputField::remapReferences(const ObjectRemap& copies) {
    Selectable::remapReferences(copies);
    copies.apply(textComponent);
    copies.apply(placeholder);
}

} // namespace zq
