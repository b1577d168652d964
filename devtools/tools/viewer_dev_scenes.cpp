#include "devtools/tools/viewer_dev_scenes.h"

#include "devtools/tools/camera_controller_boss.h"
#include "devtools/tools/cm_boss.h"
#include "devtools/tools/cm_boss_test1.h"
#include "devtools/tools/dev_scene_console.h"
#include "devtools/tools/dev_scene_hud.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/mouse_pos_handle.h"
#include "devtools/tools/test_cylinder.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/button.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace zq {

namespace {

Camera& mainCamera(Vector3 at) {
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(at);
    auto& c = cam.addComponent<Camera>();
    c.orthographic = false;
    cam.addComponent<UniversalAdditionalCameraData>();
    return c;
}

GameObject& box(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    GameObject& g = GameObject::create(name, parent);
    g.transform().setPosition(at);
    g.addComponent<BoxCollider>().size = {2, 2, 2};
    return g;
}

// An animator with the viewers' parameters, standing in for the scene's controllers.
Animator& animator(GameObject& go) {
    using T = AnimatorControllerParameterType;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{CM_Boss::kCameraAni, T::Int}, {CM_Boss::kReturn, T::Bool}, {"Jump", T::Bool},
                     {"CM_Boss1", T::Bool}, {"Reload", T::Bool}};
    auto& a = go.addComponent<Animator>();
    a.setController(c);
    return a;
}

// Where an object stands, for the console; "gone" once it is destroyed.
DevSceneConsole::Reading positionOf(GameObject& go) {
    return [at = Ref<GameObject>(go)] {
        return at ? "at " + DevSceneConsole::Format(at->transform().position()) : std::string("gone");
    };
}

} // namespace

void ViewerDevScenes::CompleteModel(const std::vector<GameObject*>& roots) {
    auto named = [&](std::string_view name) -> GameObject* {
        for (GameObject* g : roots)
            if (g->name() == name) return g;
        return nullptr;
    };
    GameObject* drum = named("Drum");
    GameObject* model = named("Model");
    GameObject* crate = named("Crate");
    auto* cylinder = drum ? drum->getComponent<TestCylinder>() : nullptr;
    if (!cylinder || !model || !crate) {
        EngineLog::instance().warning("model_viewer: no \"Drum\", \"Model\" or \"Crate\"; no console");
        return;
    }
    // A released spin slows over many frames; written once it has stopped.
    constexpr int kSlowing = 5;
    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    console.Watch("drum", [c = Ref<TestCylinder>(*cylinder)] {
        return c ? "leading item in slot " + std::to_string(c->endIndex) : std::string("gone");
    });
    console.Watch("model", [m = Ref<GameObject>(*model)] {
        if (!m) return std::string("gone");
        const float y = std::fmod(std::round(m->transform().eulerAngles().y) + 360, 360.0f);
        return "turned to " + std::to_string(static_cast<int>(y)) + " degrees";
    }, kSlowing);
    console.Watch("crate", positionOf(*crate), kSlowing);
}

void ViewerDevScenes::BuildBoss() {
    Camera& cam = mainCamera({0, 2, -10});
    Animator& camAnimator = animator(cam.gameObject());
    cam.gameObject().addComponent<CameraController_Boss>();
    for (int i = 1; i <= 5; ++i) box("boss 0" + std::to_string(i), {static_cast<float>(i - 3) * 3, 0, 0});
    GameObject& first = *GameObject::find("boss 01");
    first.setTag("boss 01");
    box("Leg", {-6, -2.5f, 0}, &first.transform()).setTag("Leg");

    auto& button = DevSceneHud::AddButton(DevSceneHud::Create(), "Return", {0, 0});

    GameObject& viewer = GameObject::create("BossViewer");
    auto& boss = viewer.addComponent<CM_Boss>();
    boss.CamAnimator = camAnimator;
    boss.returnbtn = button;
    auto& test = viewer.addComponent<CM_Boss_test1>();
    test.bianshenqian = animator(GameObject::create("boss 01 before", &first.transform()));
    test.bianshenhou = animator(GameObject::create("boss 01 after", &first.transform()));

    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    console.Watch("boss camera", [b = Ref<CM_Boss>(boss)] {
        if (!b) return std::string("gone");
        return "CameraAni " + std::to_string(b->CameraAni) + ", Return " + (b->Return ? "on" : "off");
    });
    console.Watch("camera", positionOf(cam.gameObject()), 3);
}

void ViewerDevScenes::Register(Engine& engine) {
    engine.scenes().registerScene(kBoss, [](Scene&) { BuildBoss(); });
}

} // namespace zq
