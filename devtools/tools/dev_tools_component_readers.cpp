/*
 * Fills the test components of a scene template from their JSON entries. registerDevToolsContent
 * ties each component name to a reader, a free function or a lambda without captures, so the
 * readers share no state of their own. A reader obtains its component through ensure and copies
 * the entry's keys into the fields. Plain values are written at once, while references and assets
 * go through TemplateLinks and are filled in later, so the fields handed over must stay at the
 * same address until then. A list of the wrong shape throws Bad.
 */
#include "devtools/tools/dev_tools_component_readers.h"

#include "devtools/tools/camera_controller_boss.h"
#include "devtools/tools/camera_helper.h"
#include "devtools/tools/camera_operator.h"
#include "devtools/tools/cm_boss.h"
#include "devtools/tools/cm_boss_test1.h"
#include "devtools/tools/demo_generator.h"
#include "devtools/tools/fixed_fps_tool.h"
#include "devtools/tools/fog_settings_tool.h"
#include "devtools/tools/fx_delay_in_editor.h"
#include "devtools/tools/fx_root_in_editor.h"
#include "devtools/tools/geometry_grass_painter.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/land_util.h"
#include "devtools/tools/mesh_show_hide_tool.h"
#include "devtools/tools/mouse_pos_handle.h"
#include "devtools/tools/render_feature_console.h"
#include "devtools/tools/scene_quality_test.h"
#include "devtools/tools/scene_traverse_tool.h"
#include "devtools/tools/shader_list.h"
#include "devtools/tools/show_fps.h"
#include "devtools/tools/test_cylinder.h"
#include "devtools/tools/ui_flow_readers.h"
#include "devtools/tools/zq_error_log_info_tool.h"
#include "devtools/tools/zq_my_gizmo.h"
#include "platform/content/template_fields.h"
#include "platform/engine/transform.h"
#include "platform/gui/log_viewer.h"
#include "platform/gui/mobile_touch_camera.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/button.h"

#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// The scene list is replaced as a whole or not at all: an absent key keeps the component's list,
// and an empty list clears it.
void sceneTraverse(GameObject& go, const json& e) {
    auto& t = ensure<SceneTraverseTool>(go);
    if (auto* v = field(e, "listSceneName")) {
        if (!v->is_array()) throw Bad("listSceneName is not a list of scene names");
        // Names gather in a local list first, so a bad element, such as the 7 in ["a", 7], throws
        // before the component's own list is touched.
        std::vector<std::string> names;
        for (const json& n : *v) {
            if (!n.is_string()) throw Bad("listSceneName is not a list of scene names");
            names.push_back(n.get<std::string>());
        }
        t.listSceneName = std::move(names);
    }
    readInt(e, "quality", t.quality);
}

// The quality is a plain number, but the two transforms are objects of the same template and need
// links to be found.
void sceneQuality(GameObject& go, const json& e, TemplateLinks& links) {
    auto& t = ensure<SceneQualityTest>(go);
    readInt(e, "quality", t.quality);
    // The last argument names the kind of target wanted, here a Transform, to suit the type of the
    // field.
    readRef(e, "transCamera", t.transCamera, links, "Transform");
    readRef(e, "transPostProcess", t.transPostProcess, links, "Transform");
}

// All the fields are plain values, so no links are needed; FogSettingsTool turns them into shader
// globals on its next update.
void fog(GameObject& go, const json& e) {
    auto& f = ensure<FogSettingsTool>(go);
    readBool(e, "EnableFog", f.EnableFog);
    readFloat(e, "FogStart", f.FogStart);
    readFloat(e, "FogEnd", f.FogEnd);
    readFloat(e, "FogBottom", f.FogBottom);
    readFloat(e, "FogTop", f.FogTop);
    readColor(e, "FogColor", f.FogColor);
}

// Each item pairs two timings with the object they apply to. The items are filled in order, so a
// bad one throws with those before it already written.
void meshShowHide(GameObject& go, const json& e, TemplateLinks& links) {
    auto& t = ensure<MeshShowHideTool>(go);
    auto* v = field(e, "listMeshItem");
    // Without the key the list stays as the component made it, whereas an empty list in the entry
    // empties it.
    if (!v) return;
    if (!v->is_array()) throw Bad("listMeshItem is not a list of items");
    // Full size before the loop, because readRef below is given m.mesh itself: growing the vector
    // later would move the items and leave waiting links pointing at freed memory.
    t.listMeshItem.assign(v->size(), {});
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_object()) throw Bad("listMeshItem holds an item that is no object");
        auto& m = t.listMeshItem[i];
        readFloat(item, "showDelay", m.showDelay);
        readFloat(item, "duration", m.duration);
        readRef(item, "mesh", m.mesh, links, "object");
    }
}

// Reads the painter's settings only. The last position, the mesh and the fields marked for the
// editor extension keep their defaults.
void grassPainter(GameObject& go, const json& e) {
    auto& g = ensure<TA::GeometryGrassPainter::GeometryGrassPainter>(go);
    readInt(e, "grassLimit", g.grassLimit);
    readVector3(e, "minMaxSize", g.minMaxSize);
    readVector2(e, "xRange", g.xRange);
    readVector2(e, "yRange", g.yRange);
    readVector2(e, "zRange", g.zRange);
    readFloat(e, "orthographicSiz", g.orthographicSiz);
    readFloat(e, "density", g.density);
    readFloat(e, "normalLimit", g.normalLimit);
    readInt(e, "hitMask", g.hitMask);
    readInt(e, "paintMask", g.paintMask);
    readVector3(e, "camPos", g.camPos);
}

// currentDistance is the starting distance; the instancing demo's console reads the same field
// while the scene runs.
void cameraOperator(GameObject& go, const json& e, TemplateLinks& links) {
    auto& c = ensure<EasyGPUInstancing::CameraOperator>(go);
    readRef(e, "mainCamera", c.mainCamera, links, "Camera");
    readVector2(e, "distanceRange", c.distanceRange);
    readFloat(e, "currentDistance", c.currentDistance);
    readFloat(e, "scallSpeed", c.scallSpeed);
}

// The counts and the range are set at once; the templates are objects of the tree and arrive
// through links. Leaving "templates" out keeps the current list.
void demoGenerator(GameObject& go, const json& e, TemplateLinks& links) {
    auto& g = ensure<DemoGenerator>(go);
    readInt(e, "generateCount", g.generateCount);
    readInt(e, "removeCount", g.removeCount);
    readVector2(e, "range", g.range);
    auto* v = field(e, "templates");
    if (!v) return;
    if (!v->is_array()) throw Bad("templates is not a list of node paths");
    // Sized first: each entry is filled in place once the tree is whole.
    g.templates.assign(v->size(), {});
    for (std::size_t i = 0; i < v->size(); ++i) {
        // readRef looks a key up in an object, but the list holds bare paths, so each is wrapped:
        // ["A", "B"] gives {"templates": "A"}, then {"templates": "B"}. The doubled braces make an
        // object of one pair, not an array.
        const json entry = {{"templates", (*v)[i]}};
        readRef(entry, "templates", g.templates[i], links, "object");
    }
}

void testCylinder(GameObject& go, const json& e) {
    auto& c = ensure<TestCylinder>(go);
    readFloat(e, "AngleSpeed", c.AngleSpeed);
    readFloat(e, "radius", c.radius);
    readInt(e, "clipCount", c.clipCount);
    readInt(e, "cachedItemCount", c.cachedItemCount);
    readFloat(e, "rangeZ", c.rangeZ);
}

void bossCamera(GameObject& go, const json& e) {
    auto& c = ensure<CameraController_Boss>(go);
    readFloat(e, "moveSpeed", c.moveSpeed);
    readFloat(e, "minPos", c.minPos);
    readFloat(e, "maxPos", c.maxPos);
}

// The animator and the button are both found through links, each by its own component kind, so
// neither can be used while the template is still being read.
void bossViewer(GameObject& go, const json& e, TemplateLinks& links) {
    auto& b = ensure<CM_Boss>(go);
    readRef(e, "CamAnimator", b.CamAnimator, links, "Animator");
    readRef(e, "returnbtn", b.returnbtn, links, "Button");
    readFloat(e, "returnTime", b.returnTime);
}

void bossViewerTest1(GameObject& go, const json& e, TemplateLinks& links) {
    auto& b = ensure<CM_Boss_test1>(go);
    readRef(e, "bianshenqian", b.bianshenqian, links, "Animator");
    readRef(e, "bianshenhou", b.bianshenhou, links, "Animator");
}

// The error badge's pictures; a picture of another kind fails the template.
void logViewer(GameObject& go, const json& e, TemplateLinks& links) {
    auto& v = ensure<LogViewer>(go);
    // One loop serves both pictures, pairing each key with the address of the slot it fills.
    for (const auto& field : {std::pair{"barImage", &v.barImage}, std::pair{"errorImage", &v.errorImage}}) {
        // Plain copies for the callback, which may run after the loop has moved on: key points to
        // a string literal and slot into the component, so neither depends on the loop variable.
        const char* key = field.first;
        auto* slot = field.second;
        readAsset(e, key, AssetKind::Texture2D, links, [key, slot](std::shared_ptr<Asset> a) {
            // A null asset passes and clears the slot; only an asset that is there but is no
            // Texture2D throws.
            auto picture = std::dynamic_pointer_cast<Texture2D>(a);
            if (a && !picture) throw Bad(std::string(key) + " is not a picture");
            *slot = std::move(picture);
        });
    }
}

void touchCamera(GameObject& go, const json& e) {
    auto& c = ensure<MobileTouchCamera>(go);
    readFloat(e, "CamZoomMin", c.CamZoomMin);
    readFloat(e, "CamZoomMax", c.CamZoomMax);
    readFloat(e, "CamZoom", c.CamZoom);
}

} // namespace

// The strings are the names that templates use, so changing one breaks the content that holds it,
// whatever the C++ class is called. Readers come in two shapes, with and without the links
// argument, and add takes both.
void registerDevToolsContent(content::TemplateComponentReaders& readers) {
    readers.add("SceneTraverseTool", sceneTraverse);
    readers.add("SceneQualityTest", sceneQuality);
    readers.add("LogViewer", logViewer);
    readers.add("MobileTouchCamera", touchCamera);
    // A component without settings needs a reader too: it ignores the entry and just puts the
    // component on the object.
    readers.add("ShowFPS", [](GameObject& go, const json&) { ensure<ShowFPS>(go); });
    readers.add("ZqErrorLogInfoTool", [](GameObject& go, const json&) { ensure<ZqErrorLogInfoTool>(go); });
    readers.add("FixedFPSTool",
                [](GameObject& go, const json& e) { readInt(e, "fixedFPS", ensure<FixedFPSTool>(go).fixedFPS); });
    readers.add("FogSettingsTool", fog);
    readers.add("MeshShowHideTool", meshShowHide);
    readers.add("FxRootInEditor", [](GameObject& go, const json&) { ensure<FxRootInEditor>(go); });
    // FxRootInEditor reads delayTime each frame, so the value needs no further setup here.
    readers.add("FxDelayInEditor", [](GameObject& go, const json& e) {
        readFloat(e, "delayTime", ensure<FxDelayInEditor>(go).delayTime);
    });
    readers.add("ZqMyGizmo", [](GameObject& go, const json&) { ensure<ZqMyGizmo>(go); });
    readers.add("ShaderList", [](GameObject& go, const json&) { ensure<ShaderList>(go); });
    readers.add("GeometryGrassPainter", grassPainter);
    // The layers, camera, fog and volume are looked up at fixed paths when it is enabled.
    readers.add("LandUtil", [](GameObject& go, const json& e) { readInt(e, "qualityIndex", ensure<LandUtil>(go).qualityIndex); });
    readers.add("RenderFeatureConsole", [](GameObject& go, const json&) { ensure<RenderFeatureConsole>(go); });
    readers.add("CameraOperator", cameraOperator);
    readers.add("CameraHelper", [](GameObject& go, const json&) { ensure<EasyGPUInstancing::CameraHelper>(go); });
    readers.add("DemoGenerator", demoGenerator);
    readers.add("TestCylinder", testCylinder);
    // An unset meshtrans is valid: HumanRotate then turns its own object.
    readers.add("HumanRotate", [](GameObject& go, const json& e, TemplateLinks& links) {
        readRef(e, "meshtrans", ensure<HumanRotate>(go).meshtrans, links, "Transform");
    });
    readers.add("MousePosHandle", [](GameObject& go, const json&) { ensure<MousePosHandle>(go); });
    readers.add("CameraController_Boss", bossCamera);
    readers.add("CM_Boss", bossViewer);
    readers.add("CM_Boss_test1", bossViewerTest1);
    // Takes no fields, so the template and object lists are left as they are.
    readers.add("GeometryGrassBrushData", [](GameObject& go, const json&) {
        ensure<TA::GeometryGrassPainter::GeometryGrassBrushData>(go);
    });
    // The UI flow scene's readers live in their own module and join the same registry, so one call
    // covers them all.
    registerUIFlowContent(readers);
}

} // namespace zq
