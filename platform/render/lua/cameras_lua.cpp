/*
 * Gives Lua scripts access to cameras, renderers and lights. Plain fields are bound straight to
 * the C++ members, while enums and shared pointers pass through small lambdas that convert or move
 * them. Each base class bound here is registered before the classes derived from it; Component is
 * not bound here and comes from the engine's own registration.
 */
#include "platform/lua/lua_bind.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lua/render_lua_classes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"

namespace zq {

void bindCameras(lua::LuaState& state) {
    using namespace lua;
    // cameraType and the pixel sizes have a getter and no setter. The enum crosses as its integer
    // value, so scripts compare it with numbers.
    ClassBuilder<Camera>(state, "Camera")
        .base<Component>()
        .staticProperty("main", [] { return Camera::main(); })
        .field<&Camera::depth>("depth")
        .field<&Camera::cullingMask>("cullingMask")
        .field<&Camera::fieldOfView>("fieldOfView")
        .field<&Camera::orthographic>("orthographic")
        .field<&Camera::orthographicSize>("orthographicSize")
        .property("cameraType", [](Camera& c) { return static_cast<int>(c.cameraType); })
        .property(
            "targetTexture", [](Camera& c) { return c.targetTexture; },
            [](Camera& c, std::shared_ptr<RenderTexture> rt) { c.targetTexture = std::move(rt); })
        .property("pixelWidth", [](Camera& c) { return c.pixelWidth(); })
        .property("pixelHeight", [](Camera& c) { return c.pixelHeight(); })
        .method<&Camera::WorldToScreenPoint>("WorldToScreenPoint");
    // sharedMaterial hands over the stored pointer and can be replaced. material has a getter
    // alone and calls Renderer::material(), whose result carries an " (Instance)" name, so the two
    // are not interchangeable when a script means to change a material.
    ClassBuilder<Renderer>(state, "Renderer")
        .base<Component>()
        .field<&Renderer::sortingOrder>("sortingOrder")
        .field<&Renderer::sortingLayerID>("sortingLayerID")
        .property(
            "sharedMaterial", [](Renderer& r) { return r.sharedMaterial; },
            [](Renderer& r, std::shared_ptr<Material> m) { r.sharedMaterial = std::move(m); })
        .property("material", [](Renderer& r) { return r.material(); });
    ClassBuilder<MeshRenderer>(state, "MeshRenderer")
        .base<Renderer>()
        .field<&MeshRenderer::lightmapIndex>("lightmapIndex");
    ClassBuilder<SpriteRenderer>(state, "SpriteRenderer").base<Renderer>();
    // positionCount and GetPosition go together: the index counts from 0 as in C++, not from 1 as
    // in Lua tables.
    ClassBuilder<TrailRenderer>(state, "TrailRenderer")
        .base<Renderer>()
        .field<&TrailRenderer::time>("time")
        .field<&TrailRenderer::minVertexDistance>("minVertexDistance")
        .field<&TrailRenderer::emitting>("emitting")
        .property<&TrailRenderer::positionCount>("positionCount")
        .method<&TrailRenderer::GetPosition>("GetPosition")
        .method<&TrailRenderer::Clear>("Clear");
    ClassBuilder<Light>(state, "Light")
        .base<Component>()
        .property(
            "shadows", [](Light& l) { return static_cast<int>(l.shadows); },
            [](Light& l, int v) {
                // Clamped so that the cast yields one of the three enumerators: -1 becomes None
                // (0) and 7 becomes Soft (2).
                l.shadows = static_cast<LightShadows>(v < 0 ? 0 : v > 2 ? 2 : v);
            })
        .field<&Light::intensity>("intensity")
        .field<&Light::shadowStrength>("shadowStrength");
}

} // namespace zq
