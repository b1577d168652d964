#include "app/media_console.h"

#include "platform/base/log.h"
#include "platform/media/audio.h"

#include <cstdio>

namespace zq::app {

void MediaConsole::awake() {
    AudioPlayLog::current().sink = [](const AudioPlay& p) {
        char line[256];
        std::snprintf(line, sizeof line, "media: play %s %s volume %.2f pitch %.2f%s%s%s", p.object.c_str(),
                      p.clip.empty() ? "(no clip)" : p.clip.c_str(), p.volume, p.pitch, p.loop ? " loop" : "",
                      p.spatialBlend > 0 ? " 3D" : " 2D", p.mute ? " muted" : "");
        EngineLog::instance().info(line);
    };
}

void MediaConsole::onDestroy() { AudioPlayLog::current().sink = nullptr; }

} // namespace zq::app
