/*
 * Exposes the route-line component and the manager of two-point lines to Lua. Scripts read and
 * assign the renderer's settings as properties, and its point list crosses as plain transforms,
 * converted to and from the component's Refs by the two helpers. Lists are copied in both
 * directions, so a script that wants to change one has to assign a whole list again.
 */
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/render/material.h"
#include "world/fx/line_manager.h"
#include "world/fx/lua/fx_lua_classes.h"
#include "world/fx/zq_line_renderer.h"

namespace zq {

namespace {

// Gives one output entry for each input entry: a Ref whose transform is gone yields null at its
// own index, so the positions still match the component's list.
std::vector<Transform*> transforms(const std::vector<Ref<Transform>>& list) {
    std::vector<Transform*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

// The vector's range constructor makes one Ref from each pointer, in the same order.
std::vector<Ref<Transform>> refs(const std::vector<Transform*>& list) { return {list.begin(), list.end()}; }

} // namespace

void bindLines(lua::LuaState& state) {
    using namespace lua;
    using L = ZqLineRenderer;
    using Materials = std::vector<std::shared_ptr<Material>>;
    // Members whose stored type is what scripts exchange are bound directly; lists and the Ref to
    // the parent go through a getter and a setter. Instance has no setter here, unlike
    // LineManager's below.
    ClassBuilder<L>(state, "ZqLineRenderer")
        .base<Component>()
        .staticProperty("Instance", [] { return L::Instance(); })
        .method<&L::Play>("Play")
        .method<&L::Puase>("Puase")
        .method<&L::ResetPoint>("ResetPoint")
        .method<&L::UpdateStopIndex>("UpdateStopIndex")
        .property(
            "addPointList", [](L& l) { return transforms(l.addPointList); },
            [](L& l, std::vector<Transform*> list) { l.addPointList = refs(list); })
        .property(
            "lineParent", [](L& l) { return l.lineParent.get(); },
            [](L& l, Transform* t) { l.lineParent = t; })
        .property(
            "materialList", [](L& l) { return l.materialList; },
            [](L& l, Materials m) { l.materialList = m; })
        .field<&L::textureMode>("textureMode")
        .field<&L::addBgLine>("addBgLine")
        .property(
            "materialBgList", [](L& l) { return l.materialBgList; },
            [](L& l, Materials m) { l.materialBgList = m; })
        .field<&L::bgTextureMode>("bgTextureMode")
        .field<&L::addFlowLine>("addFlowLine")
        .property(
            "materialFlowList", [](L& l) { return l.materialFlowList; },
            [](L& l, Materials m) { l.materialFlowList = m; })
        .field<&L::flowTextureMode>("flowTextureMode")
        .field<&L::lineWidth>("lineWidth")
        .field<&L::interval>("interval")
        .field<&L::speed>("speed")
        .field<&L::syncPoint>("syncPoint");

    using M = LineManager;
    // Assigning Instance is allowed and changes nothing, as the scripts expect.
    ClassBuilder<M>(state, "LineManager")
        .staticProperty(
            "Instance", [] { return &M::Instance(); }, [](M*) {})
        .method<&M::DrawLine>("DrawLine")
        .method<&M::BackLine>("BackLine");
}

} // namespace zq
