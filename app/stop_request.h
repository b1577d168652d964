#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq::app {

// The client's stop request. The first SIGINT or SIGTERM sets it (a second
// one ends the process at once); the frame loop reads it after each frame,
// and every Lua state of the client checks it while scripts run, so that a
// script that never returns ends too. Once the shut-down begins, scripts run
// normally again (the shut-down calls into them).
void installStopSignals();
// The signal that asked for the stop; 0 when none did.
int stopSignal();
void beginShutDown();
// Registered on each new state with the client's Lua modules.
void registerStopCheckLua(lua::LuaState& state);

} // namespace zq::app
