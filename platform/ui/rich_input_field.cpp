/*
 * Translates between caret places, counted in shown glyphs, and character places in the field's
 * text. The caret count and both translations build the glyph list anew from the current text, so
 * they agree with one another while the text and its component stay unchanged. Selecting and
 * deselecting run the base field's handling first and then tell listeners the text and the
 * keyboard's status.
 */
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
        // With no component to lay the text out, each decoded character counts as one glyph, so
        // caret and string places are equal.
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
    // Past the last glyph the answer is the text's length in characters, not bytes. With sources
    // {0, 1, 11} and 12 characters, caret 2 gives 11 and caret 3 gives 12.
    if (static_cast<std::size_t>(caret) >= sources.size()) return static_cast<int>(utf8::decode(text_).size());
    return static_cast<int>(sources[static_cast<std::size_t>(caret)]);
}

int RichInputField::caretPositionOf(int stringPosition) const {
    auto sources = glyphSources(textComponent.get(), text_);
    int c = 0;
    // Counts the glyphs that start before the position, so a place inside a tag lands after the
    // tag's glyph: with sources {0, 1, 11}, position 5 gives caret 2.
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

} // namespace zq
