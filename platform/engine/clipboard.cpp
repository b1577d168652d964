/*
 * Reads and writes one text kept in the current engine's extension, so both calls need a current
 * engine.
 */
#include "platform/engine/clipboard.h"

#include "platform/engine/engine.h"

namespace zq {

std::string Clipboard::text() { return Engine::current().extension<Clipboard>().text_; }

void Clipboard::setText(std::string text) { Engine::current().extension<Clipboard>().text_ = std::move(text); }

} // namespace zq
