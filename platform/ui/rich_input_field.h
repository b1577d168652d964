#pragma once
#include "platform/ui/input_field.h"
#include "platform/ui/touch_screen_keyboard.h"

#include <string>

namespace zq {

// The distance-field text renderer's input field: an input field whose text
// component may draw inline sprites. Its caret counts what the text shows
// (a sprite tag is one position), while typing and deleting work on the text
// at the caret's place in it: a deletion takes the one character before it,
// so deleting after a sprite takes its tag's last character.
//
// Selection events carry the text; on a touch device the field brings the
// on-screen keyboard up while it has the focus and reports its status.
class RichInputField : public InputField {
public:
    const char* typeName() const override { return "RichInputField"; }
    UIEvent<std::string> onSelect;
    UIEvent<std::string> onDeselect;
    UIEvent<TouchScreenKeyboardStatus> onTouchScreenKeyboardStatusChanged;

    // One caret place per shown glyph.
    int stringPositionOf(int caret) const override;
    int caretPositionOf(int stringPosition) const override;
    // Caret positions the text has: one after every shown glyph.
    int caretCount() const;

    // Of the text component (what the field's layout asks for).
    float preferredWidth() const;
    float preferredHeight() const;

    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
};

} // namespace zq
