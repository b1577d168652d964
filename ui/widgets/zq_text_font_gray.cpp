/*
 * Tints an object's plain and rich text and can undo it: start() saves a colour and applies the
 * gray, and DoDestroy() restores through the same SetFontColor.
 */
#include "ui/widgets/zq_text_font_gray.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/zq_text_components.h"

namespace zq {

void ZqTextFontGray::start() {
    text_ = plainTextOf(gameObject());
    rich_ = gameObject().getComponent<RichText>();
    if (Text* t = text_.get()) _initColor = t->color;
    if (RichText* r = rich_.get()) _initColor = r->color;
    SetFontColor({_gray.r, _gray.g, _gray.b, _initColor.a});
    _isInit = true;
}

void ZqTextFontGray::SetFontColor(Color c) {
    for (Text* t : {text_.get(), static_cast<Text*>(rich_.get())})
        if (t) {
            t->color = c;
            t->SetVerticesDirty();
        }
}

void ZqTextFontGray::DoDestroy() {
    // Before start() _initColor holds only its default, not the text's colour, so nothing is
    // restored.
    if (_isInit) SetFontColor(_initColor);
    _isInit = false;
    destroy(*this);
}

} // namespace zq
