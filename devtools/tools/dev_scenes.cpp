#include "devtools/tools/dev_scenes.h"

#include "devtools/tools/camera_operator.h"
#include "devtools/tools/demo_generator.h"
#include "devtools/tools/dev_scene_console.h"
#include "devtools/tools/dev_scene_hud.h"
#include "devtools/tools/land_util.h"
#include "devtools/tools/render_feature_console.h"
#include "devtools/tools/scene_traverse_tool.h"
#include "devtools/tools/ui_flow_dev_scene.h"
#include "devtools/tools/viewer_dev_scenes.h"
#include "platform/content/content_system.h"
#include "platform/content/scene_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/mobile_touch_camera.h"
#include "platform/render/camera.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/fog_of_war.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/button.h"

#include <algorithm>

namespace zq {

namespace {

// The render features the land switches reach, added to the pipeline's
// first renderer when it has none of that name.
void ensureLandFeatures() {
    auto asset = QualitySettings::current().renderPipeline();
    if (!asset) {
        asset = std::make_shared<UniversalRenderPipelineAsset>();
        RenderPipeline::current().setAsset(asset);
    }
    if (asset->renderers.empty()) asset->renderers.push_back(std::make_shared<ScriptableRenderer>());
    ScriptableRenderer& r = *asset->renderers.front();
    for (const char* name : {"FogOfWar", "ProjectorShadow"}) {
        bool found = false;
        for (const auto& f : r.rendererFeatures()) found = found || f->name == name;
        if (found) continue;
        auto f = std::make_shared<RenderObjects>();
        f->name = name;
        r.AddRendererFeature(f);
    }
}

// The world map's test scene: the layers, camera, fog and volume at the
// paths the switch board looks up.
void buildLand() {
    ensureLandFeatures();
    GameObject& root = GameObject::create("LandTest");
    root.addComponent<RenderFeatureConsole>();
    for (auto p : {std::initializer_list<const char*>{"Scene", "Static", "Land_Terrain"}, {"Scene", "MountPoint"},
                   {"Scene", "Player"}}) {
        Transform* at = &root.transform();
        for (const char* n : p) {
            Transform* next = at->find(n);
            at = next ? next : &GameObject::create(n, at).transform();
        }
    }
    Transform& stat = *root.transform().find("Scene/Static");
    GameObject::create("LM1", &stat);
    GameObject::create("LM2", &stat);
    Transform& scene = *root.transform().find("Scene");
    GameObject& dynamic = GameObject::create("Dynamic", &scene);
    GameObject::create("ProjectorShadow", &dynamic.transform());
    GameObject::create("city_land_fog", &dynamic.transform()).addComponent<FogOfWar>();
    GameObject::create("PostProcess", &scene);
    GameObject& cam = GameObject::create("MainCamera", &root.transform());
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.addComponent<UniversalAdditionalCameraData>();
    cam.addComponent<MobileTouchCamera>();
    root.addComponent<LandUtil>();
}

// The instancing demo: a camera looking down at the ground at 60 degrees,
// driven by the touch camera, a crowd generator with two hidden templates it
// copies, and its buttons "Generate", "Remove" and "RemoveLast" in a row at
// the top left; the console follows the camera and the crowd.
void buildInstancingDemo() {
    // The camera moves half its way to its goal each frame.
    constexpr int kEasing = 5;
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 26, -15});
    cam.transform().setEulerAngles({60, 0, 0});
    cam.addComponent<Camera>().orthographic = false;
    cam.addComponent<UniversalAdditionalCameraData>();
    auto& op = GameObject::create("CameraOperator").addComponent<EasyGPUInstancing::CameraOperator>();
    op.distanceRange = {10, 60};
    GameObject& templates = GameObject::create("Templates");
    auto& gen = GameObject::create("DemoGenerator").addComponent<DemoGenerator>();
    gen.range = {40, 40};
    for (const char* name : {"knight", "archer"}) {
        GameObject& t = GameObject::create(name, &templates.transform());
        t.setActive(false);
        gen.templates.emplace_back(t);
    }
    GameObject& hud = DevSceneHud::Create();
    const Ref<DemoGenerator> crowd(gen);
    DevSceneHud::AddButton(hud, "Generate", {0, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->Generate();
    });
    DevSceneHud::AddButton(hud, "Remove", {220, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->Remove();
    });
    DevSceneHud::AddButton(hud, "RemoveLast", {440, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->RemoveLast();
    });

    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    console.Watch("camera", [c = Ref<GameObject>(cam), o = Ref<EasyGPUInstancing::CameraOperator>(op)] {
        if (!c || !o) return std::string("gone");
        return "at " + DevSceneConsole::Format(c->transform().position()) + ", distance " +
               DevSceneConsole::Format(o->currentDistance);
    }, kEasing);
    console.Watch("crowd", [crowd] {
        return crowd ? std::to_string(crowd->generated.size()) + " copies" : std::string("gone");
    });
}

} // namespace

const std::vector<std::string>& DevScenes::PackagedNames() {
    static const std::vector<std::string> names = {kStage, "scene_traverse", "quality_test", "overlays"};
    return names;
}

const std::vector<std::string>& DevScenes::Names() {
    static const std::vector<std::string> names = {"scene_traverse", "quality_test", "overlays", "land_test",
                                                   UIFlowDevScene::kName, "instancing_demo",
                                                   ViewerDevScenes::kModel, ViewerDevScenes::kBoss};
    return names;
}

bool DevScenes::IsDevScene(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

void DevScenes::Register(Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene("land_test", [](Scene&) { buildLand(); });
    scenes.registerScene("instancing_demo", [](Scene&) { buildInstancingDemo(); });
    UIFlowDevScene::Register(engine);
    ViewerDevScenes::Register(engine);
}

void DevScenes::RegisterLayout(Engine& engine, const std::string& name, std::shared_ptr<ObjectTemplate> layout) {
    auto build = [layout](Scene&) {
        const Transform& root = layout->root->transform();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            const GameObject& node = root.getChild(i).gameObject();
            instantiate(node).setName(node.name());
        }
    };
    auto& scenes = engine.scenes();
    if (name != kStage) {
        scenes.registerScene(name, build);
        return;
    }
    for (const std::string& stage : SceneTraverseTool::DefaultSceneNames())
        if (!scenes.hasBuilder(stage)) scenes.registerScene(stage, build);
}

bool DevScenes::RegisterPackaged(Engine& engine, content::ContentSystem& system, std::string& error) {
    for (const std::string& name : PackagedNames()) {
        const std::string address = kFolder + name;
        auto op = system.loadAsset(address, content::SceneAsset::Kind());
        auto scene = std::dynamic_pointer_cast<content::SceneAsset>(op->waitForCompletion());
        system.release(op);
        if (!scene || !scene->layout) {
            error = address + ": " + (op->error().empty() ? "not a scene" : op->error());
            return false;
        }
        RegisterLayout(engine, name, scene->layout);
    }
    return true;
}

} // namespace zq
