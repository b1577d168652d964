/*
 * Drives one script from the FrameBegin phase, passing it the game time elapsed since Play().
 */
#include "platform/engine/input_script_player.h"

#include "platform/engine/engine.h"

namespace zq {

InputScriptPlayer::InputScriptPlayer(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, "input script", [this] { frameBegin(); });
}

InputScriptPlayer::~InputScriptPlayer() { engine_.playerLoop().removeSystem(system_); }

InputScriptPlayer& InputScriptPlayer::of(Engine& engine) { return engine.extension<InputScriptPlayer>(); }

void InputScriptPlayer::Play(std::string_view text) { Play(InputScript::parse(text)); }

void InputScriptPlayer::Play(InputScript script) {
    // Must come before the assignment, which overwrites the old pointer state.
    if (script_) script.takeOver(*script_);
    script_ = std::move(script);
    startedAt_ = engine_.time().time();
}

void InputScriptPlayer::frameBegin() {
    if (!script_) return;
    script_->apply(engine_, engine_.time().time() - startedAt_);
    // The release's own frame is not yet idle, so one more apply() clears mouseButton0Up before
    // the script goes.
    if (script_->idle()) script_.reset();
}

} // namespace zq
