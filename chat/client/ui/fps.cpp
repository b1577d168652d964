/*
 * Counts frames and, once more than updateInterval has passed, divides them by the time really
 * elapsed rather than by the nominal interval, so a late sample still gives a true average: 4
 * frames in 0.0625 s give 64.
 */
#include "chat/client/ui/fps.h"

#include "platform/engine/engine.h"

#include <cmath>

namespace zq::parlo {

void FPS::start() {
    lastUpdateTime_ = Engine::current().realtimeSinceStartup();
    style.fontSize = 50;
    style.textColor = {1, 0, 0, 1};
}

void FPS::update() {
    ++freams_;
    double now = Engine::current().realtimeSinceStartup();
    double elapsed = now - lastUpdateTime_;
    if (elapsed > updateInterval) {
        // nearbyint rounds halves to the even neighbour in the default mode.
        fps_ = static_cast<float>(std::nearbyint(static_cast<double>(freams_) / elapsed));
        freams_ = 0;
        lastUpdateTime_ = now;
    }
}

std::string FPS::label() const {
    return "FPS: " + std::to_string(static_cast<long long>(fps_));
}

} // namespace zq::parlo
