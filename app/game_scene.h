#pragma once
#include "platform/engine/engine.h"

namespace zq::app {

// Registers the game scene "main": the root object "main" with its children
// "ui_root" and "pool", the client's binding modules (clientLuaModules) for
// the Lua host, and the entry component on the root.
void registerGameScene(Engine& engine);

} // namespace zq::app
