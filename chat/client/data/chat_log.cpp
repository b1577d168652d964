/*
 * Passes chat log lines to the engine log. Debug lines go out at info level, and only while the
 * switch is on; it starts off and is atomic, so any thread may change it.
 */
#include "chat/client/data/chat_log.h"

#include "platform/base/log.h"

#include <atomic>

namespace zq::parlo {

namespace {
std::atomic<bool> g_debug{false};
}

void ChatLog::Info(std::string_view t) { EngineLog::instance().info(t); }
void ChatLog::Warning(std::string_view t) { EngineLog::instance().warning(t); }
void ChatLog::Error(std::string_view t) { EngineLog::instance().error(t); }
void ChatLog::Debug(std::string_view t) {
    if (g_debug.load()) EngineLog::instance().info(t);
}
void ChatLog::SetDebug(bool on) { g_debug.store(on); }
bool ChatLog::DebugOn() { return g_debug.load(); }

} // namespace zq::parlo
