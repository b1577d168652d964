#include "platform/ui/rich_input_field.h"
#include "platform/ui/utf8.h"

#include "platform/ui/text.h"

#include <algorithm>

namespace zq {

namespace {
// The source index of every glyph the text component shows for the text.
std::vector<std::size_t> glyphSources(const Text* shown, const std::string& text) {
    std::vector<std::size_t> out;
    if (!shown) {
        std::size_t n = utf8::decode(text).size();
        for (std::size_t i = 0; i < n; ++i) out.push_back(i);
        return out;
    }
    // Laid out from the field's own text: the component may lag behind it.
    for (const auto& g : shown->LayText(text, -1).glyphs) out.push_back(g.source);
    return out;
}
} // namespace

int RichInputField::caretCount() const { return static_cast<int>(glyphSources(textComponent.get(), text_).size()); }

int RichInputField::stringPositionOf(int caret) const {
    auto sources = glyphSources(textComponent.get(), text_);
    if (caret <= 0) return 0;
    if (static_cast<std::size_t>(caret) >= sources.size()) return static_cast<int>(utf8::decode(text_).size());
    return static_cast<int>(sources[static_cast<std::size_t>(caret)]);
}

int RichInputField::caretPositionOf(int stringPosition) const {
    auto sources = glyphSources(textComponent.get(), text_);
    int c = 0;
    for (std::size_t s : sources)
        if (static_cast<int>(s) < stringPosition) ++c;
    return c;
}

float RichInputField::preferredWidth() const {
    const Text* t = textComponent.get();
    return t ? t->preferredWidth() : 0;
}

float RichInputField::preferredHeight() const {
    const Text* t = textComponent.get();
    return t ? t->preferredHeight() : 0;
}

void RichInputField::OnSelect(BaseEventData& e) {
    InputField::OnSelect(e);
    caret_ = caretCount();
    onSelect.Invoke(text_);
    if (TouchScreenKeyboard::open()) onTouchScreenKeyboardStatusChanged.Invoke(TouchScreenKeyboardStatus::Visible);
}

void RichInputField::OnDeselect(BaseEventData& e) {
    InputField::OnDeselect(e);
    if (TouchScreenKeyboard::visible()) {
        TouchScreenKeyboard::close(TouchScreenKeyboardStatus::LostFocus);
        onTouchScreenKeyboardStatusChanged.Invoke(TouchScreenKeyboardStatus::LostFocus);
    }
    onDeselect.Invoke(text_);
}

void RichInputField::OnTextInput(std::string_view typed) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    for (char32_t c : utf8::decode(typed)) {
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
        if (c == '\n' && !multiLine) {
            focused_ = false;
            onEndEdit.Invoke(text_);
            return;
        }
        if (characterLimit > 0 && static_cast<int>(t.size()) >= characterLimit) continue;
        if (!validates(characterValidation, t, at, c)) continue;
        if (onValidateInput) c = onValidateInput(text_, at, c);
        if (c == 0) continue;
        t.insert(static_cast<std::size_t>(at), 1, c);
        text_ = utf8::encode(t);
        caret_ = caretPositionOf(at + 1);
        changed();
    }
}

} // namespace zq
