#pragma once
#include <string>

namespace zq::app {

// Points the Lua host's battle-core hooks at the battle core: its initFunc
// on every new state, its Init once, after the first host has started. The
// core is looked for in modulesDir first (empty: the executable's
// ../modules), then on the system path. The battle scene takes the core's
// commands.
void connectBattleCore(const std::string& modulesDir);

} // namespace zq::app
