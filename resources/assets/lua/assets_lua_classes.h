#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindZqResMgr(lua::LuaState& state);
void bindAddressableAssetManager(lua::LuaState& state);
// ResourceUnit and ResourceUnitList, which hold it.
void bindResourceUnits(lua::LuaState& state);
// The older bundle path's AssetBundle and the scene-load operation.
void bindLegacyBundles(lua::LuaState& state);

} // namespace zq
