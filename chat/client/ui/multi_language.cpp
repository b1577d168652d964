/*
 * Looks the key's text up once, ahead of the loop, so all labels on the object get the same
 * string.
 */
#include "chat/client/ui/multi_language.h"

#include "chat/client/common_ui_handle.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace zq::parlo {

void MultiLanguage::start() {
    if (LanguageKey.empty()) return;
    std::string text = CommonUIHandle::GetLangCustom(LanguageKey, NeedUppercase);
    for (auto* label : gameObject().getComponents<Text>()) label->text = text;
}

} // namespace zq::parlo
