#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The controller base for the scripts: ZqBaseController's SetParam,
// PreDestroy, SleepUI, AwakeUI and its enable, disable and destroy handlers.
// A derived controller without a binding of its own arrives as this class.
void registerControllerLua(lua::LuaState& state);

} // namespace zq
