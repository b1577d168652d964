#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqSoundMgr (instance, tarFactor, the switch and volume properties, every
// public operation with its defaults), AudioSourceInfo, and ZqUtil's sound
// row PlaySfx. Requires the engine's row and the util row (the ZqUtil table).
void registerSoundLua(lua::LuaState& state);

} // namespace zq
