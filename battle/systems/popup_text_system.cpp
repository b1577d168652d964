#include "battle/systems/popup_text_system.h"

namespace zq {

PopupTextSystem::PopupTextSystem() : RecordedAgent("PopupTextSystem") {}

void PopupTextSystem::CreatePopupText(int actorId, int hasHelp, int textid, float duration, float delay,
                                      int imgType) {
    log_.add("CreatePopupText " + std::to_string(actorId) + " " + std::to_string(hasHelp) + " " +
             std::to_string(textid) + " " + RequestLog::number(duration) + " " + RequestLog::number(delay) +
             " " + std::to_string(imgType));
}

void PopupTextSystem::Dispose() { log_.add("Dispose"); }

} // namespace zq
