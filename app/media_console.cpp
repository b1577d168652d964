/*
 * Turns sound starts and effect pool moves into single text lines and logs them at info level.
 * awake sets one callback on the current audio play log and one on the effect manager, and
 * onDestroy clears both.
 */
#include "app/media_console.h"

#include "platform/base/log.h"
#include "platform/media/audio.h"
#include "world/fx/zq_fx_mgr.h"

#include <cstdio>

namespace zq::app {

std::string MediaConsole::playLine(const AudioPlay& p) {
    char line[256];
    // snprintf stops at 255 characters and still ends the text with a zero, so long object or clip
    // names shorten the line.
    std::snprintf(line, sizeof line, "media: play %s %s volume %.2f pitch %.2f%s%s%s", p.object.c_str(),
                  p.clip.empty() ? "(no clip)" : p.clip.c_str(), p.volume, p.pitch, p.loop ? " loop" : "",
                  p.spatialBlend > 0 ? " 3D" : " 2D", p.mute ? " muted" : "");
    return line;
}

std::string MediaConsole::poolLine(const FxPoolMove& m) {
    const char* what = "";
    switch (m.kind) {
    case FxPoolMove::Kind::TakenParked: what = "taken, the parked instance"; break;
    case FxPoolMove::Kind::TakenNew: what = "taken, a new instance"; break;
    case FxPoolMove::Kind::Parked: what = "parked"; break;
    case FxPoolMove::Kind::Expired: what = "expired"; break;
    }
    return "media: fx pool " + m.fxName + " " + what + " (" + std::to_string(m.parked) + " parked)";
}

void MediaConsole::awake() {
    AudioPlayLog::current().sink = [](const AudioPlay& p) { EngineLog::instance().info(playLine(p)); };
    ZqFxMgr::Instance().onPoolMove = [](const FxPoolMove& m) { EngineLog::instance().info(poolLine(m)); };
}

void MediaConsole::onDestroy() {
    AudioPlayLog::current().sink = nullptr;
    // TryInstance can give null at teardown; then there is no callback left to clear.
    if (ZqFxMgr* fx = ZqFxMgr::TryInstance()) fx->onPoolMove = nullptr;
}

} // namespace zq::app
