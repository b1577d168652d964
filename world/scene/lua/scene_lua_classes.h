#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// ZqMapInputController (BindMouseAction), ZqObjMouseEvent (Index, its seven
// event fields, Start), ZqManorCameraCtrl (its timing fields) and
// SensorCtrl (accx, accy, speed, reverseEffect, maxPosX) and
// BuildingRepairCtrl (StartJianZao, jianzao, fxa, fxb, fxTimeCtr, repairCallBack).
void bindScenery(lua::LuaState& state);

} // namespace zq
