#pragma once
#include "platform/engine/input_script.h"
#include "platform/engine/player_loop.h"

#include <optional>
#include <string_view>

namespace zq {

class Engine;

// Plays one input script in the engine's own frames, for scripts and runs
// that do not drive the frames themselves: at the start of each frame the
// events due by then, in seconds of game time since Play, set the pointer.
// A second Play replaces the script playing (its finger lifts first); once
// the last release's frame is over the player leaves the pointer alone.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(Engine& engine);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;
    static InputScriptPlayer& of(Engine& engine);

    // Throws std::invalid_argument for text of another shape; the script
    // playing then goes on.
    void Play(std::string_view text);
    void Play(InputScript script);
    bool playing() const { return script_.has_value(); }

private:
    void frameBegin();

    Engine& engine_;
    std::optional<InputScript> script_;
    double startedAt_ = 0;
    PlayerLoop::SystemId system_ = 0;
};

} // namespace zq
