/*
 * Fills render components from the JSON entries of a template. A reader takes the component from
 * ensure, then copies the entry's fields into it key by key; a wrong value ends the reading with a
 * thrown Bad. Materials and sprites are assets, so their readers also take the TemplateLinks and
 * hand readAsset a callback that stores the asset in the component. registerAll ties type names to
 * readers and has to run before a template with these components is decoded. The readers keep no
 * state of their own.
 */
#include "platform/render/templates/render_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/physics.h"
#include "platform/render/camera.h"
#include "platform/render/layer_mask.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/wind_zone.h"

#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A culling mask: the bits as a number, or a list of layer names.
void readMask(const json& e, const char* key, int& out) {
    // A missing key leaves out as it was, so the camera keeps the mask it had. A list sets one bit
    // per named layer: ["Default", "UI"], layers 0 and 5, gives 1 | 32 = 33.
    auto* v = field(e, key);
    if (!v) return;
    if (v->is_number_integer()) {
        readInt(e, key, out);
        return;
    }
    if (!v->is_array()) throw Bad(std::string(key) + " is not a mask or a list of layer names");
    // The bits gather in a local and reach out after the last name, so a bad name throws with the
    // old mask intact. An empty list stores 0, unlike a missing key.
    int mask = 0;
    for (const json& n : *v) {
        if (!n.is_string()) throw Bad(std::string(key) + " is not a list of layer names");
        const int layer = LayerMask::NameToLayer(n.get<std::string>());
        // The check has to come before the shift, because shifting by a negative count is
        // undefined.
        if (layer < 0) throw Bad(std::string(key) + " names no layer " + n.get<std::string>());
        mask |= 1 << layer;
    }
    out = mask;
}

// Reads the fields that the mesh, line, sprite and trail renderers share. R is the concrete type,
// so the Ref taken below refers to that type.
template <class R>
void readRenderer(const json& e, R& r, TemplateLinks& links) {
    readInt(e, "sortingOrder", r.sortingOrder);
    readInt(e, "sortingLayerID", r.sortingLayerID);
    // The callback holds a Ref and not r itself, and tests it before writing, so a renderer that
    // is gone when the asset comes is skipped.
    Ref<R> target(r);
    readAsset(e, "sharedMaterial", AssetKind::Material, links, [target](std::shared_ptr<Asset> a) {
        auto m = exactAs<Material>(a);
        // A null asset passes this check and clears the material; an asset of another type is the
        // error.
        if (a && !m) throw Bad("sharedMaterial is not a Material");
        if (R* t = target.get()) t->sharedMaterial = std::move(m);
    });
}

void camera(GameObject& go, const json& e) {
    auto& c = ensure<Camera>(go);
    readFloat(e, "depth", c.depth);
    readBool(e, "orthographic", c.orthographic);
    readFloat(e, "orthographicSize", c.orthographicSize);
    readFloat(e, "fieldOfView", c.fieldOfView);
    readMask(e, "cullingMask", c.cullingMask);
    readEnum(
        e, "cameraType", c.cameraType,
        {{"Game", CameraType::Game}, {"SceneView", CameraType::SceneView}, {"Preview", CameraType::Preview}});
}

void cameraData(GameObject& go, const json& e) {
    auto& d = ensure<UniversalAdditionalCameraData>(go);
    readEnum(e, "renderType", d.renderType,
             {{"Base", CameraRenderType::Base}, {"Overlay", CameraRenderType::Overlay}});
    readBool(e, "renderPostProcessing", d.renderPostProcessing);
    readEnum(e, "antialiasing", d.antialiasing,
             {{"None", AntialiasingMode::None},
              {"FastApproximateAntialiasing", AntialiasingMode::FastApproximateAntialiasing},
              {"SubpixelMorphologicalAntiAliasing", AntialiasingMode::SubpixelMorphologicalAntiAliasing}});
    readBool(e, "stopNaN", d.stopNaN);
    readBool(e, "renderShadows", d.renderShadows);
    readInt(e, "rendererIndex", d.rendererIndex);
}

void light(GameObject& go, const json& e) {
    auto& l = ensure<Light>(go);
    readEnum(
        e, "lightType", l.type,
        {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
    readEnum(e, "shadows", l.shadows,
             {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    readFloat(e, "intensity", l.intensity);
    readFloat(e, "shadowStrength", l.shadowStrength);
    readFloat(e, "range", l.range);
    readColor(e, "color", l.color);
}

void postProcessLayer(GameObject& go, const json& e) {
    auto& l = ensure<PostProcessLayer>(go);
    using A = PostProcessLayer::Antialiasing;
    readEnum(e, "antialiasingMode", l.antialiasingMode,
             {{"None", A::None},
              {"FastApproximateAntialiasing", A::FastApproximateAntialiasing},
              {"SubpixelMorphologicalAntialiasing", A::SubpixelMorphologicalAntialiasing},
              {"TemporalAntialiasing", A::TemporalAntialiasing}});
    readBool(e, "stopNaNPropagation", l.stopNaNPropagation);
}

// A mesh written out in the entry: {"name": ..., "vertices": [[x, y, z], ...]}.
std::shared_ptr<Mesh> inlineMesh(const json& e) {
    auto* v = field(e, "mesh");
    // Null tells the MeshRenderer reader to keep the mesh it has. An object without "vertices" is
    // accepted and gives a mesh with an empty vertex list.
    if (!v) return nullptr;
    if (!v->is_object()) throw Bad("mesh is not {\"name\", \"vertices\"}");
    auto mesh = std::make_shared<Mesh>();
    readString(*v, "name", mesh->name);
    std::vector<Vector3> vertices;
    if (auto* list = field(*v, "vertices")) {
        if (!list->is_array()) throw Bad("mesh.vertices is not a list of [x, y, z]");
        for (const json& p : *list) {
            // readVector3 looks a value up by key, but a list element has none, so the point is
            // wrapped in an object of one field. The JSON library turns a braced list of string
            // and value pairs into an object: [1, 2, 3] becomes {"v": [1, 2, 3]}.
            const json one = {{"v", p}};
            Vector3 out;
            readVector3(one, "v", out);
            vertices.push_back(out);
        }
    }
    mesh->setVertices(std::move(vertices));
    return mesh;
}

void lineRenderer(GameObject& go, const json& e, TemplateLinks& links) {
    auto& r = ensure<LineRenderer>(go);
    readRenderer(e, r, links);
    readFloat(e, "startWidth", r.startWidth);
    readFloat(e, "endWidth", r.endWidth);
    readBool(e, "loop", r.loop);
    readBool(e, "useWorldSpace", r.useWorldSpace);
    readEnum(e, "textureMode", r.textureMode,
             {{"Stretch", LineTextureMode::Stretch},
              {"Tile", LineTextureMode::Tile},
              {"DistributePerSegment", LineTextureMode::DistributePerSegment},
              {"RepeatPerSegment", LineTextureMode::RepeatPerSegment}});
    // Without this key the line's points stay untouched, while an empty list sets the count to 0.
    // The points are collected first, so a malformed one throws before the line's points change.
    if (auto* v = field(e, "positions")) {
        if (!v->is_array()) throw Bad("positions is not a list of [x, y, z]");
        std::vector<Vector3> points;
        for (const json& p : *v) {
            const json one = {{"p", p}};
            Vector3 out;
            readVector3(one, "p", out);
            points.push_back(out);
        }
        r.setPositionCount(static_cast<int>(points.size()));
        r.SetPositions(points);
    }
}

void lodGroup(GameObject& go, const json& e) {
    auto& g = ensure<LODGroup>(go);
    readInt(e, "lodCount", g.lodCount);
    // Tests the stored field, so the rule holds whether or not the entry gave a count.
    if (g.lodCount < 1) throw Bad("lodCount is below 1");
}

} // namespace

// Readers come in two shapes: those with asset references take the links as a third argument, the
// others just the object and the entry. The name given to add is the one an entry carries as its
// "type".
void RenderComponentReaders::registerAll(content::TemplateComponentReaders& readers) {
    readers.add("Camera", camera);
    readers.add("BoxCollider", [](GameObject& go, const json& e) {
        auto& c = ensure<BoxCollider>(go);
        readVector3(e, "center", c.center);
        readVector3(e, "size", c.size);
    });
    readers.add("WindZone", [](GameObject& go, const json& e) {
        auto& w = ensure<WindZone>(go);
        readEnumFrom(e, "mode", w.mode,
                     std::initializer_list<std::pair<const char*, WindZoneMode>>{
                         {"Directional", WindZoneMode::Directional}, {"Spherical", WindZoneMode::Spherical}});
        readFloat(e, "radius", w.radius);
        readFloat(e, "windMain", w.windMain);
        readFloat(e, "windTurbulence", w.windTurbulence);
    });
    readers.add("UniversalAdditionalCameraData", cameraData);
    readers.add("MeshRenderer", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& r = ensure<MeshRenderer>(go);
        readRenderer(e, r, links);
        readInt(e, "lightmapIndex", r.lightmapIndex);
        if (auto mesh = inlineMesh(e)) r.mesh = std::move(mesh);
    });
    readers.add("LineRenderer", lineRenderer);
    readers.add("SpriteRenderer", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& r = ensure<SpriteRenderer>(go);
        readRenderer(e, r, links);
        // A size of zero on both axes makes localBounds fall back to the sprite's own box.
        readVector2(e, "size", r.size);
        Ref<SpriteRenderer> target(r);
        // Works like the material: null clears the sprite, and a renderer that is gone is skipped.
        readAsset(e, "sprite", AssetKind::Sprite, links, [target](std::shared_ptr<Asset> a) {
            auto s = exactAs<Sprite>(a);
            if (a && !s) throw Bad("sprite is not a Sprite");
            if (SpriteRenderer* t = target.get()) t->sprite = std::move(s);
        });
    });
    readers.add("TrailRenderer", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& r = ensure<TrailRenderer>(go);
        readRenderer(e, r, links);
        readFloat(e, "time", r.time);
        readFloat(e, "minVertexDistance", r.minVertexDistance);
        readBool(e, "emitting", r.emitting);
    });
    readers.add("Light", light);
    readers.add("PostProcessLayer", postProcessLayer);
    readers.add("LODGroup", lodGroup);
}

void registerRenderContent(content::TemplateComponentReaders& readers) {
    RenderComponentReaders::registerAll(readers);
}

} // namespace zq
