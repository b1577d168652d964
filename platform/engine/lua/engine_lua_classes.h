#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// Vector2, Vector3, Color and Color32.
void bindMath(lua::LuaState& state);
// GameObject, Component and Transform.
void bindSceneObjects(lua::LuaState& state);
// Asset and the asset kinds the scripts are handed (Texture2D, Sprite,
// AudioClip, Cubemap, VideoClip); AsyncOperation.
void bindAssetKinds(lua::LuaState& state);

} // namespace zq
