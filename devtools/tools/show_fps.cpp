/*
 * Counts frames in update and, once about 0.2 s of real time have passed, turns the count into
 * text that onGui draws until the next one; start sets the beginning of the first interval.
 */
#include "devtools/tools/show_fps.h"

#include "platform/engine/engine.h"
#include "platform/gui/on_screen_gui.h"

#include <cstdio>

namespace zq {

void ShowFPS::start() {
    titleStyle.fontSize = 30;
    titleStyle.textColor = {0.99609375f, 0, 0, 1};
    m_LastUpdateShowTime = Engine::current().realtimeSinceStartup();
}

void ShowFPS::update() {
    ++m_FrameUpdate;
    const double now = Engine::current().realtimeSinceStartup();
    const double elapsed = now - m_LastUpdateShowTime;
    // A tolerance of a microsecond: frames of 1/60 s add up to 0.2 s only
    // approximately in binary.
    if (elapsed + 1e-6 < m_UpdateShowDeltaTime || elapsed <= 0) return;
    char text[32];
    // 12 frames in 0.2 s give 60.0; elapsed is above zero here, so the division is defined.
    std::snprintf(text, sizeof text, "%.1f", m_FrameUpdate / elapsed);
    m_FPS = text;
    m_FrameUpdate = 0;
    m_LastUpdateShowTime = now;
}

void ShowFPS::onGui() {
    auto& gui = OnScreenGui::current();
    gui.backgroundColor = {0, 0, 0, 1};
    const int w = Engine::current().screen().width;
    gui.Label({static_cast<float>(w / 2 - 50), 0, 150, 150}, "FPS: " + m_FPS, titleStyle);
}

} // namespace zq
