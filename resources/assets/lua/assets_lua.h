#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The asset facade for the scripts: ZqResMgr.Instance with its loads (the
// trailing callbacks and the forced-asynchronous flag may be left out),
// Unload, UnloadAtlasByUI, ResourceDownloaded and GetResPathByTypeAndName;
// AddressableAssetManager's Release, CountOf and settings; ResourceUnit and
// ResourceUnitList. Requires the engine's row (GameObject, Asset).
void registerAssetsLua(lua::LuaState& state);

} // namespace zq
