#pragma once
#include "platform/engine/component.h"

#include <functional>

namespace zq {

class Transform;

// Replaces the Lua host by a fresh one with a fresh state. At its start it
// keeps its object across scene loads and runs, one step a frame: the
// scripts' "MGameMgr:ClearScene()", then "MGameMgr:Clear()", then the
// removal of the click effect, then the close and removal of the host and
// its looper on "main" (the window manager then drops the windows made with
// the old scripts) and the addition of a new host there (which runs
// "Main.lua" again); then it destroys its own object. Nothing happens when
// there is no current host.
//
// The scripts ask for a restart with ZqLuaRestarter.Restart(): it creates
// the object "ZqLuaRestarter" carrying one, and returns at once; the old
// state is closed in a later frame, never inside the script's own call.
class ZqLuaRestarter : public Component {
public:
    void start() override;

    // Creates an object carrying a restarter.
    static ZqLuaRestarter& Restart();

private:
    Routine run();
};

} // namespace zq
