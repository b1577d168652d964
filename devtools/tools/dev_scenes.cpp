/*
 * Registers the packaged test scenes with the engine as builders that make their objects from a
 * stored layout. RegisterPackaged loads each scene asset and gives its layout to RegisterLayout,
 * which wraps it in a builder; nothing is instantiated until that builder runs. The builder then
 * works in a fixed order: prepare sets up render features, the layout is instantiated, and
 * complete finds the new root objects by name to attach handlers and consoles. Scenes are told
 * apart by name alone, so a renamed scene or root object loses the code around it.
 */
#include "devtools/tools/dev_scenes.h"

#include "devtools/tools/camera_operator.h"
#include "devtools/tools/demo_generator.h"
#include "devtools/tools/dev_scene_console.h"
#include "devtools/tools/dev_scene_hud.h"
#include "devtools/tools/scene_traverse_tool.h"
#include "devtools/tools/viewer_dev_scenes.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/content/scene_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_layout.h"
#include "platform/engine/transform.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/ui/button.h"

#include <algorithm>
#include <string_view>

namespace zq {

namespace {

// The render features the land switches reach, added to the pipeline's
// first renderer when it has none of that name.
void ensureLandFeatures() {
    // The quality settings' pipeline asset comes first; without one, a new asset is made and set
    // on the render pipeline, so the features have somewhere to go.
    auto asset = QualitySettings::current().renderPipeline();
    if (!asset) {
        asset = std::make_shared<UniversalRenderPipelineAsset>();
        RenderPipeline::current().setAsset(asset);
    }
    // front() below needs at least one renderer in the list.
    if (asset->renderers.empty()) asset->renderers.push_back(std::make_shared<ScriptableRenderer>());
    ScriptableRenderer& r = *asset->renderers.front();
    for (const char* name : {"FogOfWar", "ProjectorShadow"}) {
        bool found = false;
        // The check by name makes a second build of the scene add nothing, as the features stay on
        // the shared asset between builds.
        for (const auto& f : r.rendererFeatures()) found = found || f->name == name;
        if (found) continue;
        auto f = std::make_shared<RenderObjects>();
        f->name = name;
        r.AddRendererFeature(f);
    }
}

// The instancing demo's buttons "Generate", "Remove" and "RemoveLast" in a
// row at the top left, and its console following the camera and the crowd:
// handlers and readings, which a scene file cannot hold.
void addInstancingHud(const std::vector<GameObject*>& roots) {
    // The camera moves half its way to its goal each frame.
    constexpr int kEasing = 5;
    GameObject* cam = DevScenes::RootNamed(roots, "Main Camera");
    GameObject* opObject = DevScenes::RootNamed(roots, "CameraOperator");
    GameObject* genObject = DevScenes::RootNamed(roots, "DemoGenerator");
    auto* op = opObject ? opObject->getComponent<EasyGPUInstancing::CameraOperator>() : nullptr;
    auto* gen = genObject ? genObject->getComponent<DemoGenerator>() : nullptr;
    // Checked before the canvas is made, so a scene lacking one of the three gets a warning and no
    // half-built HUD.
    if (!cam || !op || !gen) {
        EngineLog::instance().warning("instancing_demo: no \"Main Camera\", CameraOperator or DemoGenerator; no buttons");
        return;
    }
    GameObject& hud = DevSceneHud::Create();
    // The handlers outlive this function and may outlive the generator, so they hold a Ref and
    // test it at each tap instead of keeping a raw pointer.
    const Ref<DemoGenerator> crowd(*gen);
    DevSceneHud::AddButton(hud, "Generate", {0, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->Generate();
    });
    // Buttons are 200 pixels wide, so steps of 220 leave gaps of 20: this one covers 220 to 420
    // and the next starts at 440.
    DevSceneHud::AddButton(hud, "Remove", {220, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->Remove();
    });
    DevSceneHud::AddButton(hud, "RemoveLast", {440, 0}).onClick.AddListener([crowd] {
        if (crowd) crowd->RemoveLast();
    });

    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    // Both Refs are tested at each reading, and the line shows "gone" once either object is
    // destroyed.
    console.Watch("camera", [c = Ref<GameObject>(*cam), o = Ref<EasyGPUInstancing::CameraOperator>(*op)] {
        if (!c || !o) return std::string("gone");
        return "at " + DevSceneConsole::Format(c->transform().position()) + ", distance " +
               DevSceneConsole::Format(o->currentDistance);
    }, kEasing);
    console.Watch("crowd", [crowd] {
        return crowd ? std::to_string(crowd->generated.size()) + " copies" : std::string("gone");
    });
}

// What a packaged scene needs of code around its objects: the render
// features the land switches reach exist before the scene is made; the
// instancing demo's handlers and the viewers' consoles are added after.
void prepare(const std::string& name) {
    if (name == "land_test") ensureLandFeatures();
}
void complete(const std::string& name, const std::vector<GameObject*>& roots) {
    if (name == "instancing_demo") addInstancingHud(roots);
    if (name == ViewerDevScenes::kModel) ViewerDevScenes::CompleteModel(roots);
    if (name == ViewerDevScenes::kBoss) ViewerDevScenes::CompleteBoss(roots);
}

} // namespace

// Drives loading in RegisterPackaged. It holds the names of Names() and the stage as well, so a
// new packaged scene has to be added to both lists.
const std::vector<std::string>& DevScenes::PackagedNames() {
    static const std::vector<std::string> names = {kStage,      "scene_traverse", "quality_test",
                                                   "overlays",  "land_test",      "ui_flow",
                                                   "instancing_demo", ViewerDevScenes::kModel,
                                                   ViewerDevScenes::kBoss};
    return names;
}

// The stage is left out because it serves as the layout of other scenes;
// IsDevScene("campaign_stage") is therefore false.
const std::vector<std::string>& DevScenes::Names() {
    static const std::vector<std::string> names = {"scene_traverse", "quality_test", "overlays", "land_test",
                                                   "ui_flow", "instancing_demo",
                                                   ViewerDevScenes::kModel, ViewerDevScenes::kBoss};
    return names;
}

// Looks at the given roots only, not their children, and returns the first match when names
// repeat.
GameObject* DevScenes::RootNamed(const std::vector<GameObject*>& roots, std::string_view name) {
    for (GameObject* g : roots)
        if (g->name() == name) return g;
    return nullptr;
}

bool DevScenes::IsDevScene(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

void DevScenes::RegisterLayout(Engine& engine, const std::string& name, std::shared_ptr<ObjectTemplate> layout) {
    // The closure owns a share of the layout, which keeps it alive for as long as the scene stays
    // registered and lets the scene be built again.
    auto build = [layout, name](Scene&) {
        prepare(name);
        complete(name, instantiateLayout(*layout->root));
    };
    auto& scenes = engine.scenes();
    // An ordinary scene is registered under its own name, while the stage goes on to the campaign
    // names below.
    if (name != kStage) {
        scenes.registerScene(name, build);
        return;
    }
    // A campaign name that already has a builder keeps it. The closures carry the stage's name,
    // not the campaign's, so prepare has nothing to match for them.
    for (const std::string& stage : SceneTraverseTool::DefaultSceneNames())
        if (!scenes.hasBuilder(stage)) scenes.registerScene(stage, build);
}

bool DevScenes::RegisterPackaged(Engine& engine, content::ContentSystem& system, std::string& error) {
    for (const std::string& name : PackagedNames()) {
        const std::string address = kFolder + name;
        auto op = system.loadAsset(address, content::SceneAsset::Kind());
        // Blocks until the load ends. The cast gives null both for a failed load and for an asset
        // of another kind, and the message below tells the two apart by the operation's error
        // text.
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
