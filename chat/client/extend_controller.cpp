/*
 * Logs each avatar click it is handed, then passes the user id to the hooks registered in
 * ExtendHook.
 */
#include "chat/client/extend_controller.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/extend_hook.h"

#include <string>

namespace zq::parlo {

void ExtendController::HandleClickUserAvatar(const ClickUserAvatar& e) {
    ChatLog::Info("Parlo click user avatar: userId= " + std::to_string(e.userId));
    ExtendHook::HandleAvatarClickEvent(e.userId);
}

} // namespace zq::parlo
