#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// Texture, Texture2D, Cubemap, Sprite and RenderTexture with the temporary pool.
void bindImages(lua::LuaState& state);
// Shader and Material.
void bindMaterials(lua::LuaState& state);
// Camera, Renderer, MeshRenderer, SpriteRenderer and Light.
void bindCameras(lua::LuaState& state);
// QualitySettings, LayerMask and the recorded frame (RenderPipeline, RenderCommand).
void bindRenderSettings(lua::LuaState& state);

} // namespace zq
