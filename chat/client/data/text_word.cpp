/*
 * Builds a one-line dump of a word, printing absent text or colour as empty.
 */
#include "chat/client/data/text_word.h"

namespace zq::parlo {

std::string TextWord::ToString() const {
    return "TextWord: text= " + text.value_or("") + " textType= " + std::to_string(textType) +
           " textColor= " + textColor.value_or("");
}

} // namespace zq::parlo
