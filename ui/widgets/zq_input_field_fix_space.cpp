/*
 * Rewrites a text field's content whenever it changes, so that it holds no plain spaces. start
 * subscribes to the field on the same object, and each change goes to FixSpace, which builds the
 * new text and writes it back.
 */
#include "ui/widgets/zq_input_field_fix_space.h"

#include "platform/engine/game_object.h"
#include "platform/ui/input_field.h"

namespace zq {

void ZqInputFieldFixSpace::start() {
    inputField = gameObject().getComponent<InputField>();
    InputField* field = inputField.get();
    if (!field) return;
    // The listener can outlive this component, so it holds a reference that it checks on each
    // change.
    Ref<ZqInputFieldFixSpace> self(this);
    field->onValueChanged.AddListener([self](std::string text) {
        if (auto* f = self.get()) f->FixSpace(text);
    });
}

void ZqInputFieldFixSpace::FixSpace(const std::string& inputstr) {
    InputField* field = inputField.get();
    if (!field) return;
    // Read before the text is replaced, because setting a text may move the caret.
    const int caret = field->caretPosition();
    std::string fixed;
    fixed.reserve(inputstr.size());
    for (char c : inputstr) {
        if (c == ' ') fixed += no_breaking_space;
        else fixed += c;
    }
    // The pass this raises again finds no space and sets the same text.
    field->setText(std::move(fixed));
    field->setCaretPosition(caret);
}

} // namespace zq
