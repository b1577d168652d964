#pragma once

namespace zq {
namespace lua {
class LuaState;
}

// WorldSceneMgr's members as "WorldSceneMgr.<name>", the battle records as
// classes ("CreateBattleObjectStruct", ...), and the readers by which its
// event twins take Lua arrays and battle start stops this state's collector.
void registerBattleSceneLua(lua::LuaState& state);

} // namespace zq
