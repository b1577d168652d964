/*
 * Exposes the render functions to Lua by binding names in the ZqUtil table to lambdas that forward
 * their arguments to ZqUtilRender. The lambdas hold no state and do no checking, so null objects,
 * bad sizes and unknown names are dealt with by the functions they call.
 */
#include "render/util/lua/render_util_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/render/render_texture.h"
#include "render/util/zq_util_render.h"

#include <stdexcept>

namespace zq {

void registerRenderUtilLua(lua::LuaState& state) {
    using lua::bindFunction;
    using R = ZqUtilRender;
    bindFunction(state, "ZqUtil.SetRenderFeature",
                 [](const std::string& name, bool on) { R::SetRenderFeature(name, on); });
    bindFunction(state, "ZqUtil.SetRenderFeatureEvent",
                 [](const std::string& name, int eventId) { R::SetRenderFeatureEvent(name, eventId); });
    bindFunction(state, "ZqUtil.SetPostProcessing",
                 [](Transform* cam, bool on) { R::SetPostProcessing(cam, on); });
    bindFunction(state, "ZqUtil.SetPostProcessingFXAA",
                 [](Transform* cam, bool on) { R::SetPostProcessingFXAA(cam, on); });
    // The script shares ownership of the texture until it is released. A bad size throws, which a
    // script can catch with pcall.
    bindFunction(state, "ZqUtil.GetRenderTexture", [](int width, int height, int depthBuffer) {
        return R::GetRenderTexture(width, height, depthBuffer);
    });
    // nil arrives here as a null pointer.
    bindFunction(state, "ZqUtil.ReleaseRT", [](std::shared_ptr<RenderTexture> rt) { R::ReleaseRT(rt); });
    bindFunction(state, "ZqUtil.SetNgssShadow",
                 [](Transform* light, bool on) { R::SetNgssShadow(light, on); });
    bindFunction(state, "ZqUtil.SetCustomReflection",
                 [](const std::string& name) { R::SetCustomReflection(name); });
    bindFunction(state, "ZqUtil.SetUIActorRenderSettings", [] { R::SetUIActorRenderSettings(); });
    // The Lua list of area numbers becomes a vector; an empty table gives an empty one.
    bindFunction(state, "ZqUtil.ClearLandFog", [](std::vector<int> areas) { R::ClearLandFog(areas); });
    // Scripts call this exact spelling, as they do OpenGpuInstancGrass; changing the string breaks
    // them.
    bindFunction(state, "ZqUtil.RestLandFog", [](std::vector<int> areas) { R::RestLandFog(areas); });
    bindFunction(state, "ZqUtil.SelectLandFog", [](int index) { R::SelectLandFog(index); });
    bindFunction(state, "ZqUtil.CancelSelectLandFog", [] { R::CancelSelectLandFog(); });
    bindFunction(state, "ZqUtil.OpenGpuInstancGrass",
                 [](Transform* t, bool on) { R::OpenGpuInstancGrass(t, on); });
    bindFunction(state, "ZqUtil.SetGPUSkinningIgnoreTimeScale",
                 [](bool ignore) { R::SetGPUSkinningIgnoreTimeScale(ignore); });
}

} // namespace zq
