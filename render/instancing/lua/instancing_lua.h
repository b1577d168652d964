#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// "EasyInstancingAnimatorLuaUser" with Play, SetPlaySpeed, equality and text
// (module "instancing"; needs "engine" first for Component).
void registerInstancingLua(lua::LuaState& state);

} // namespace zq
