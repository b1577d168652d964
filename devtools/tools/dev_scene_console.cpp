/*
 * Polls each watched reading once per late update and logs its text once it has settled and
 * differs from the text last logged.
 */
#include "devtools/tools/dev_scene_console.h"

#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>

namespace zq {

void DevSceneConsole::Watch(std::string subject, Reading reading, int settleFrames) {
    Watched w;
    w.subject = std::move(subject);
    w.read = std::move(reading);
    w.settleFrames = std::max(settleFrames, 1);
    watches_.push_back(std::move(w));
}

void DevSceneConsole::lateUpdate() {
    for (Watched& w : watches_) {
        std::string now = w.read();
        w.held = w.held >= 0 && now == w.previous ? w.held + 1 : 0;
        w.previous = now;
        // With settleFrames 2, the readings A, B, B, B give held 0, 0, 1, 2, so B is logged on the
        // fourth frame. The any flag lets a first reading through even when it is empty and so
        // equals the initial written.
        if (w.held != w.settleFrames || (w.any && now == w.written)) continue;
        w.any = true;
        w.written = std::move(now);
        EngineLog::instance().info(w.subject + ": " + w.written);
    }
}

std::string DevSceneConsole::Format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    return s == "-0.0" ? "0.0" : s;
}

std::string DevSceneConsole::Format(Vector3 v) { return "(" + Format(v.x) + ", " + Format(v.y) + ", " + Format(v.z) + ")"; }

} // namespace zq
