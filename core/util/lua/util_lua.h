#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqUtil for the scripts: every bound member of every family under its own
// name in the class table "ZqUtil", and the static field useSafeAreaAdaptive.
void registerUtilLua(lua::LuaState& state);

} // namespace zq
