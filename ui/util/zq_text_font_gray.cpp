/*
 * start saves the text's colour and DoDestroy writes it back, with started_ telling whether there
 * is a saved colour to restore.
 */
#include "ui/util/zq_text_font_gray.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace zq {

void ZqTextFontGray::start() {
    Text* text = gameObject().getComponent<Text>();
    if (!text) return;
    remembered_ = text->color;
    text->color = Color{kGray.r, kGray.g, kGray.b, remembered_.a};
    started_ = true;
}

void ZqTextFontGray::DoDestroy() {
    if (started_)
        if (Text* text = gameObject().getComponent<Text>()) text->color = remembered_;
    started_ = false;
    destroy(*this);
}

} // namespace zq
