#pragma once
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <functional>
#include <string>

namespace zq {

class Text;

enum class CharacterValidation {
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5
};

// An editable text. While selected it takes typed characters at its caret:
// each character passes the character validation, then onValidateInput
// (which returns the character to insert, or 0 to drop it), and the
// character limit (in characters, 0: none). "\b" deletes before the caret,
// "\n" ends the edit (onEndEdit) unless multiLine. Every change sends
// onValueChanged with the whole text. The caret counts characters.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ITextInputHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    const char* typeName() const override { return "InputField"; }
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)> onValidateInput;
    CharacterValidation characterValidation = CharacterValidation::None;
    int characterLimit = 0;
    bool multiLine = false;
    bool readOnly = false;
    Ref<Text> textComponent;
    // Shown (enabled) while the text is empty.
    Ref<Graphic> placeholder;
    void remapReferences(const ObjectRemap& copies) override;

    const std::string& text() const { return text_; }
    void setText(std::string t);
    // The same without onValueChanged (the text component and placeholder follow).
    void SetTextWithoutNotify(std::string t);
    int caretPosition() const { return caret_; }
    void setCaretPosition(int c);
    bool isFocused() const { return focused_; }

    void OnPointerClick(PointerEventData&) override;
    void OnTextInput(std::string_view utf8) override;
    void OnSubmit(BaseEventData&) override;
    void OnUpdateSelected(BaseEventData&) override {}
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    static bool validates(CharacterValidation v, const std::u32string& text, int pos, char32_t c);

    // The text's index (in code points) of a caret position, and back: one
    // caret place per code point here, per shown glyph in a rich field.
    virtual int stringPositionOf(int caret) const { return caret; }
    virtual int caretPositionOf(int stringPosition) const { return stringPosition; }

protected:
    // Shows the text in the text component and the placeholder; notifies when asked.
    void changed(bool notify = true);
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

} // namespace zq
