#include "platform/engine/engine.h"
#include "platform/engine/input_script_player.h"
#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/lua/lua_bind.h"

#include <string>

namespace zq {

void bindInput(lua::LuaState& state) {
    using namespace lua;
    // The scripts reach the device's pointer only to play input scripts on it.
    ClassBuilder<InputScriptPlayer>(state, "Input")
        .staticFunction("PlayScript",
                        [](const std::string& text) { InputScriptPlayer::of(Engine::current()).Play(text); })
        .staticProperty("isPlayingScript", [] { return InputScriptPlayer::of(Engine::current()).playing(); });
}

} // namespace zq
