#include "devtools/tools/viewer_dev_scenes.h"

#include "devtools/tools/camera_controller_boss.h"
#include "devtools/tools/cm_boss.h"
#include "devtools/tools/cm_boss_test1.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/mouse_pos_handle.h"
#include "devtools/tools/test_cylinder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <memory>
#include <string>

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

} // namespace

void ViewerDevScenes::BuildModel() {
    mainCamera({0, 0, -400});
    GameObject& drum = GameObject::create("Drum");
    GameObject::create(TestCylinder::kTemplateName, &drum.transform());
    drum.addComponent<TestCylinder>();
    GameObject& model = GameObject::create("Model");
    model.transform().setPosition({-80, -200, 0});
    model.addComponent<HumanRotate>();
    box("Crate", {80, -200, 0}).getComponent<BoxCollider>()->size = {40, 40, 40};
    GameObject::create("MousePosHandle").addComponent<MousePosHandle>();
}

void ViewerDevScenes::BuildBoss() {
    Camera& cam = mainCamera({0, 2, -10});
    Animator& camAnimator = animator(cam.gameObject());
    cam.gameObject().addComponent<CameraController_Boss>();
    for (int i = 1; i <= 5; ++i) box("boss 0" + std::to_string(i), {static_cast<float>(i - 3) * 3, 0, 0});
    GameObject& first = *GameObject::find("boss 01");
    first.setTag("boss 01");
    box("Leg", {-6, -2.5f, 0}, &first.transform()).setTag("Leg");

    GameObject& hud = GameObject::create("Hud");
    hud.addComponent<RectTransform>();
    hud.addComponent<Canvas>();
    hud.addComponent<GraphicRaycaster>();
    GameObject::create("EventSystem").addComponent<EventSystem>();
    GameObject& ret = GameObject::create("Return", &hud.transform());
    auto& rect = ret.addComponent<RectTransform>();
    rect.setAnchorMin({0, 1});
    rect.setAnchorMax({0, 1});
    rect.setPivot({0, 1});
    rect.setSizeDelta({200, 80});
    ret.addComponent<Image>();
    auto& button = ret.addComponent<Button>();

    GameObject& viewer = GameObject::create("BossViewer");
    auto& boss = viewer.addComponent<CM_Boss>();
    boss.CamAnimator = camAnimator;
    boss.returnbtn = button;
    auto& test = viewer.addComponent<CM_Boss_test1>();
    test.bianshenqian = animator(GameObject::create("boss 01 before", &first.transform()));
    test.bianshenhou = animator(GameObject::create("boss 01 after", &first.transform()));
}

void ViewerDevScenes::Register(Engine& engine) {
    engine.scenes().registerScene(kModel, [](Scene&) { BuildModel(); });
    engine.scenes().registerScene(kBoss, [](Scene&) { BuildBoss(); });
}

} // namespace zq
