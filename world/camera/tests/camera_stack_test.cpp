/*
 * Checks how enabled CameraStackControllers settle into one base camera with the rest as its
 * overlays, and how a profile finds keyframes by skill name. The controller tests build engine
 * objects through the fixture, then read the outcome from each camera's additional data. The
 * fixture resets the shared singletons around each test, so that no test starts from another's
 * state.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/universal_additional_camera_data.h"
#include "world/camera/camera_stack_controller.h"
#include "world/camera/zq_animation_curve_profile.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The members are built before the constructor body runs and destroyed after the destructor body,
// so both resets happen while the engine and the log exist.
struct CameraStack : ::testing::Test {
    LogCapture log;
    Engine engine;
    CameraStack() { resetSingletons(); }
    ~CameraStack() override { resetSingletons(); }

    // The object stays inactive until depth is written, so the controller first becomes active
    // with its final depth and not the default.
    CameraStackController& controlled(const std::string& name, int depth) {
        GameObject& go = GameObject::create(name);
        go.setActive(false);
        go.addComponent<Camera>();
        go.addComponent<UniversalAdditionalCameraData>();
        auto& c = go.addComponent<CameraStackController>();
        c.depth = depth;
        go.setActive(true);
        return c;
    }
    static UniversalAdditionalCameraData& data(CameraStackController& c) {
        return *c.camera()->additionalData();
    }
    static std::vector<std::string> stack(CameraStackController& c) {
        std::vector<std::string> out;
        for (auto& cam : data(c).cameraStack) out.push_back(cam.get() ? cam->gameObject().name() : "?");
        return out;
    }
};

TEST_F(CameraStack, TheLowestDepthIsTheBaseAndTheOthersItsOverlaysInOrder) {
    auto& ui = controlled("ui_camera", 1);
    auto& main = controlled("Main Camera", 0);
    auto& scene = controlled("scene camera", 0);
    EXPECT_EQ(data(main).renderType, CameraRenderType::Base) << "equal depths keep enabling order";
    EXPECT_EQ(data(scene).renderType, CameraRenderType::Overlay);
    EXPECT_EQ(data(ui).renderType, CameraRenderType::Overlay);
    EXPECT_EQ(stack(main), (std::vector<std::string>{"scene camera", "ui_camera"}));
    EXPECT_TRUE(stack(ui).empty());
    EXPECT_EQ(CameraStackController::CameraControllers().front(), &main);
    EXPECT_EQ(CameraStackController::CameraComparer(ui, main), 1);

    main.setEnabled(false);
    EXPECT_EQ(data(scene).renderType, CameraRenderType::Base) << "the next lowest is the base";
    EXPECT_EQ(stack(scene), (std::vector<std::string>{"ui_camera"}));
    EXPECT_TRUE(stack(main).empty()) << "a camera that heads no stack has none";

    // The depth is raised while main is disabled, so enabling it has to find its place: scene (0),
    // ui (1), main (2).
    main.depth = 2;
    main.setEnabled(true);
    EXPECT_EQ(stack(scene), (std::vector<std::string>{"ui_camera", "Main Camera"}));
    // Here an enabled controller changes depth, and Sort() is called to apply it: ui (1), main
    // (2), scene (5).
    scene.depth = 5;
    CameraStackController::Sort();
    EXPECT_EQ(data(scene).renderType, CameraRenderType::Overlay);
    EXPECT_TRUE(stack(scene).empty()) << "a camera that stops being base has its stack emptied";
    EXPECT_EQ(data(ui).renderType, CameraRenderType::Base);
    EXPECT_EQ(stack(ui), (std::vector<std::string>{"Main Camera", "scene camera"}));
}

TEST_F(CameraStack, AControllerWithoutCameraDataIsLeftOut) {
    auto& main = controlled("Main Camera", 0);
    GameObject& bare = GameObject::create("bare");
    bare.addComponent<Camera>();
    // Depth -1 would put this controller ahead of main if it were let into the list.
    bare.addComponent<CameraStackController>().depth = -1;
    EXPECT_EQ(CameraStackController::CameraControllers().size(), 1u);
    EXPECT_EQ(data(main).renderType, CameraRenderType::Base);
    EXPECT_TRUE(log.contains("CameraStackController on \"bare\": no camera with the render pipeline's data"));
    destroyImmediate(main.gameObject());
    EXPECT_TRUE(CameraStackController::CameraControllers().empty());
}

TEST(ZqAnimationCurveProfile, TheFirstEntryOfANameGivesItsKeyframes) {
    ZqAnimationCurveProfile p;
    // Four names face three entries: "slash" matches index 0 before index 2, and "late" sits at
    // index 3, which equals the entry count.
    p.listSkillName = {"slash", "burst", "slash", "late"};
    p.listCameraFovParam = {{{40, 50}, {0, 0.5f}}, {{60}, {0}}, {{70}, {1}}};
    ASSERT_NE(p.GetCameraFovParam("slash"), nullptr);
    EXPECT_EQ(p.GetCameraFovParam("slash")->listFov, (std::vector<float>{40, 50}))
        << "a name listed twice: the first";
    EXPECT_EQ(p.GetCameraFovParam("burst")->listTime, (std::vector<float>{0}));
    EXPECT_EQ(p.GetCameraFovParam("late"), nullptr) << "past the keyframe list: none";
    EXPECT_EQ(p.GetCameraFovParam("none"), nullptr);
}

} // namespace
} // namespace zq
