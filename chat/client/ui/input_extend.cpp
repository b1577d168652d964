/*
 * Writes one info line to the chat log for each click or enter event, with the pointer position as
 * "x, y"; the event itself is left unchanged.
 */
#include "chat/client/ui/input_extend.h"

#include "chat/client/data/chat_log.h"

#include <string>

namespace zq::parlo {

namespace {
std::string at(const PointerEventData& e) {
    return std::to_string(e.position.x) + ", " + std::to_string(e.position.y);
}
} // namespace

void InputExtend::OnPointerClick(PointerEventData& e) { ChatLog::Info("InputExtend click at " + at(e)); }

void InputExtend::OnPointerEnter(PointerEventData& e) { ChatLog::Info("InputExtend enter at " + at(e)); }

} // namespace zq::parlo
