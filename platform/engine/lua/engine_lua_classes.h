#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// Vector2, Vector3, Color and Color32.
void bindMath(lua::LuaState& state);
// GameObject, Component and Transform.
void bindSceneObjects(lua::LuaState& state);
// Asset and the engine's asset kinds the scripts are handed (AudioClip,
// VideoClip); AsyncOperation. The image kinds are the render face's.
void bindAssetKinds(lua::LuaState& state);
// Input: input scripts played on the device's pointer.
void bindInput(lua::LuaState& state);

} // namespace zq
