#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The engine for the scripts. So far it makes the binding layer treat
// destroyed engine objects as gone (IsNull, errors on use); the engine's
// classes join here as the scripts come to need them. The looper and the
// routine host of this folder are the Lua host's machinery and are not
// registered here.
void registerEngineLua(lua::LuaState& state);

} // namespace zq
