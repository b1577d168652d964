#pragma once

namespace zq::lua {
class LuaState;
}

namespace zq {

// The asset facade for the scripts: ZqResMgr.Instance with every load (the
// trailing callbacks and flags may be left out), the atlas sprites on image
// controls and sprite renderers, Unload, UnloadAtlasByUI, ResourceDownloaded,
// the scene load, the older path's two steps, the four folder paths and the
// waiting window's name; AddressableAssetManager's Release, CountOf and
// settings; ResourceUnit and ResourceUnitList. Requires the rows of the
// engine (GameObject, the asset kinds), the UI toolkit (the image controls)
// and the event bus (a unit's done callback reads as an EventNoneHandler).
void registerAssetsLua(lua::LuaState& state);

} // namespace zq
