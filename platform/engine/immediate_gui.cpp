/*
 * Records the buttons drawn in a frame and answers them from a list of pending clicks. The
 * FrameBegin system clears the record but not the clicks, so a click waits until its label is
 * drawn.
 */
#include "platform/engine/immediate_gui.h"

#include "platform/engine/engine.h"

#include <algorithm>

namespace zq {

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, kSystemName, [this] { buttons_.clear(); });
}

ImmediateGui::~ImmediateGui() { engine_.playerLoop().removeSystem(system_); }

ImmediateGui& ImmediateGui::of(Engine& engine) { return engine.extension<ImmediateGui>(); }

bool ImmediateGui::Button(Rect rect, const std::string& label, int fontSize, Color textColor) {
    buttons_.push_back({rect, label, fontSize, textColor});
    auto it = std::find(clicks_.begin(), clicks_.end(), label);
    if (it == clicks_.end()) return false;
    // Uses up one click; two clicks on a label take two draws.
    clicks_.erase(it);
    return true;
}

} // namespace zq
