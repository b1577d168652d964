#pragma once
#include "platform/engine/component.h"

namespace zq::lua {

class LuaState;

// Routines started from Lua on a host component. Registers, on the state:
//   StartCoroutine(f, ...) -> id   runs f as a routine of the host, at once up
//                                  to its first wait
//   StopCoroutine(id)
// and inside such a routine the waits (defined by runtime/routine.lua):
//   WaitForSeconds(s)  WaitForSecondsRealtime(s)  WaitForEndOfFrame()
//   WaitForFixedUpdate()  Yield([x])  (x: nil = next frame, a number = seconds)
// The host is held weakly: once it is destroyed, StartCoroutine raises an
// error; once the state is closed, its routines end.
void registerRoutineHost(LuaState& state, Component& host);

} // namespace zq::lua
