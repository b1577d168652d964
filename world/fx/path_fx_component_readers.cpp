/*
 * Fills the route-line, marching-line and Bezier-curve components from the JSON entries of object
 * templates. Each reader makes sure the component is on the object and reads its fields, while
 * references to other nodes and to assets go through TemplateLinks with a callback that stores the
 * result. registerPathFxContent ties the readers to the type names that the content uses.
 */
#include "world/fx/path_fx_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "world/fx/marching_line_test.h"
#include "world/fx/zq_bezier_fx_curve.h"
#include "world/fx/zq_line_renderer.h"

#include <string>
#include <type_traits>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// One table serves the main, background and flow lines, so a mode added here becomes valid for all
// three keys.
const std::initializer_list<std::pair<const char*, LineTextureMode>> kModes = {
    {"Stretch", LineTextureMode::Stretch},
    {"Tile", LineTextureMode::Tile},
    {"DistributePerSegment", LineTextureMode::DistributePerSegment},
    {"RepeatPerSegment", LineTextureMode::RepeatPerSegment}};

// A list of node paths, each filled with that node's T once the tree is whole.
template <class T, class C>
void readNodes(const json& e, const char* key, C& c, std::vector<Ref<T>> C::*list, TemplateLinks& links) {
    // A missing key leaves the component's list as it was, whereas an empty list in the content
    // clears it.
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    (c.*list).assign(v->size(), {});
    // The link may run after this function has returned, so it keeps a Ref and looks the component
    // up again; if that is gone, the node is ignored.
    Ref<C> target(c);
    // The list already has its full size and each link writes its own slot, so the order of
    // resolving does not matter: ["a", null, "b"] gives three entries with the middle one empty.
    for (std::size_t i = 0; i < v->size(); ++i) {
        if ((*v)[i].is_null()) continue;
        if (!(*v)[i].is_string()) throw Bad(std::string(key) + " is not a list of node paths");
        links.node(key, (*v)[i].get<std::string>(), [target, list, i](GameObject& node) {
            C* t = target.get();
            if (!t) return;
            // The choice is made at compile time because only the matching assignment compiles for
            // a given T.
            if constexpr (std::is_same_v<T, GameObject>) (t->*list)[i] = Ref<GameObject>(node);
            else (t->*list)[i] = Ref<Transform>(node.transform());
        });
    }
}

using MaterialList = std::vector<std::shared_ptr<Material>> ZqLineRenderer::*;

// A list of material addresses; null entries stay empty.
void readMaterials(const json& e, const char* key, ZqLineRenderer& r, MaterialList list,
                   TemplateLinks& links) {
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of content addresses");
    (r.*list).assign(v->size(), nullptr);
    Ref<ZqLineRenderer> target(r);
    for (std::size_t i = 0; i < v->size(); ++i) {
        // readAsset looks its value up by key in an object, so each list element is wrapped in a
        // small object under the list's own key: "m1" in materialList becomes {"materialList":
        // "m1"}.
        const json one = {{key, (*v)[i]}};
        // The callback keeps key as a bare pointer, so callers must pass a string that outlives
        // the loading, as the literals below do.
        readAsset(one, key, AssetKind::Material, links, [target, list, i, key](std::shared_ptr<Asset> a) {
            auto m = exactAs<Material>(a);
            if (a && !m) throw Bad(std::string(key) + " holds an asset that is not a Material");
            if (ZqLineRenderer* t = target.get()) (t->*list)[i] = std::move(m);
        });
    }
}

void lineRenderer(GameObject& go, const json& e, TemplateLinks& links) {
    auto& r = ensure<ZqLineRenderer>(go);
    readNodes(e, "addPointList", r, &ZqLineRenderer::addPointList, links);
    readRef(e, "lineParent", r.lineParent, links, "transform");
    readMaterials(e, "materialList", r, &ZqLineRenderer::materialList, links);
    readMaterials(e, "materialBgList", r, &ZqLineRenderer::materialBgList, links);
    readMaterials(e, "materialFlowList", r, &ZqLineRenderer::materialFlowList, links);
    readEnum(e, "textureMode", r.textureMode, kModes);
    readEnum(e, "bgTextureMode", r.bgTextureMode, kModes);
    readEnum(e, "flowTextureMode", r.flowTextureMode, kModes);
    readBool(e, "addBgLine", r.addBgLine);
    readBool(e, "addFlowLine", r.addFlowLine);
    readFloat(e, "lineWidth", r.lineWidth);
    readFloat(e, "interval", r.interval);
    readFloat(e, "speed", r.speed);
    readBool(e, "syncPoint", r.syncPoint);
}

void marchingLine(GameObject& go, const json& e, TemplateLinks& links) {
    auto& m = ensure<MarchingLineTest>(go);
    readRef(e, "marchingLineStart", m.marchingLineStart, links, "transform");
    readRef(e, "marchingLineEnd", m.marchingLineEnd, links, "transform");
    readColor(e, "marchingLineColor", m.marchingLineColor);
    readFloat(e, "marchingLineSpeed", m.marchingLineSpeed);
}

// The member pointer decides what readNodes stores: transforms for _curveRootPointList, game
// objects for _movePoint.
void bezierCurve(GameObject& go, const json& e, TemplateLinks& links) {
    auto& b = ensure<ZqBezierFxCurve>(go);
    readNodes(e, "_curveRootPointList", b, &ZqBezierFxCurve::_curveRootPointList, links);
    readNodes(e, "_movePoint", b, &ZqBezierFxCurve::_movePoint, links);
    readInt(e, "_pointCount", b._pointCount);
    readFloat(e, "_timeInterval", b._timeInterval);
}

} // namespace

void registerPathFxContent(content::TemplateComponentReaders& readers) {
    readers.add("ZqLineRenderer", lineRenderer);
    readers.add("MarchingLineTest", marchingLine);
    readers.add("ZqBezierFxCurve", bezierCurve);
}

} // namespace zq
