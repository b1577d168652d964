/*
 * Runs the awake screen effect in a stepped engine and checks what it draws, when it ends and what
 * it gives back. The fixture's start builds the content, the UI camera and, if wanted, the main
 * camera; effect then creates a configured component, so start has to come first. The tests follow
 * render textures, shader reference counts and the end event through a normal run, a run without a
 * main camera and a shader that arrives too late.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/zq_ui_mgr.h"
#include "world/camera/zq_camera_awake_screen_effect.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using AAM = AddressableAssetManager;
constexpr const char* kShader = "Shader/ZqFw/AwakeScreenEffect";

// Shared scene of the tests. ends counts the transition's end events, and main stays null when
// start is told to leave out the main camera.
struct AwakeEffect : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"awake_effect"};
    Engine* engine = nullptr;
    int ends = 0;
    EventNoneHandler onEnd = EventNoneHandler::from([this] { ++ends; });
    Camera* main = nullptr;
    UniversalAdditionalCameraData* uiData = nullptr;

    void start(bool remoteShader = false, bool withMainCamera = true) {
        resetSingletons();
        content.add("Shader/ZqFw/AwakeScreenEffect.shader.json",
                    R"({"name": "ZqFw/AwakeScreenEffect", "passes": ["Take", "Blur"],
                        "properties": [{"name": "_Progress"}, {"name": "_Eclosion", "default": 0.5},
                                       {"name": "_offsets", "type": "Vector"}]})");
        engine =
            &content.start(remoteShader ? std::vector<std::string>{"Shader"} : std::vector<std::string>{});
        // Registered after the reset above, so that the reset cannot drop the handler.
        ZqEventMgr::Instance().Register(ZqEventType::STORYLINE_TRANSITION_END, onEnd);
        GameObject& uiRoot = GameObject::create("ui_root");
        GameObject& uiCam = GameObject::create("ui_camera", &uiRoot.transform());
        uiData = &uiCam.addComponent<UniversalAdditionalCameraData>();
        uiData->renderType = CameraRenderType::Overlay;
        uiCam.addComponent<Camera>().depth = 1;
        uiRoot.addComponent<ZqUIMgr>();
        if (withMainCamera) {
            GameObject& m = GameObject::create("Main Camera");
            m.setTag("MainCamera");
            // The UI camera starts as an overlay of the main camera. Once the main camera draws
            // into a texture, the UI camera has to become a base camera to reach the screen, which
            // the tests read from uiData.
            m.addComponent<UniversalAdditionalCameraData>().cameraStack = {uiCam.getComponent<Camera>()};
            main = &m.addComponent<Camera>();
        }
    }
    ~AwakeEffect() override { resetSingletons(); }
    void frames(double seconds) {
        // The small margin absorbs the rounding of repeated 0.1 additions: 0.3 seconds give three
        // steps and not a fourth.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) engine->step(0.1);
    }
    ZqCameraAwakeScreenEffect& effect(int startProgress = 0) {
        GameObject& holder = GameObject::create("storyline");
        holder.addComponent<RectTransform>();
        // The fields are set while the object is inactive, because the transition begins on
        // activation and takes the values present then.
        holder.setActive(false);
        auto& e = holder.addComponent<ZqCameraAwakeScreenEffect>();
        e.StartProgress = startProgress;
        // Start 0 rises from 0 to 1 and start 1 falls from 1 to 0, each over a curve time of 1.
        e.Curve =
            startProgress == 0 ? AnimationCurve::Linear(0, 0, 1, 1) : AnimationCurve::Linear(0, 1, 1, 0);
        e.BlurIterations = 2;
        e.BlurSpread = 2;
        holder.setActive(true);
        return e;
    }
    int balance() { return TemporaryTexturePool::current().temporaryBalance(); }
};

TEST_F(AwakeEffect, TheMainCameraDrawsOffScreenWhileTheBlurEasesOffThenTheEventComesOnce) {
    engine = nullptr;
    start();
    engine->screen().width = 1080;
    engine->screen().height = 2340;
    auto& e = effect();
    ASSERT_TRUE(e.awakeMaterial()) << "a packaged shader is at hand at once";
    // The shader file declares 0.5 as the default, so 0.1 shows that the component wrote its own
    // value.
    EXPECT_FLOAT_EQ(e.awakeMaterial()->GetFloat("_Eclosion"), 0.1f);
    ASSERT_TRUE(e.srcRT());
    EXPECT_EQ(e.srcRT()->name, "srcRT");
    EXPECT_EQ(e.srcRT()->width, 1080);
    EXPECT_EQ(main->targetTexture, e.srcRT());
    EXPECT_EQ(uiData->renderType, CameraRenderType::Base) << "the UI alone draws to the screen";
    Transform& bg = e.transform().getChild(e.transform().childCount() - 1);
    EXPECT_EQ(bg.gameObject().name(), "BlurBg") << "the last child, drawn on top";
    EXPECT_EQ(bg.gameObject().layer(), 5);
    // The screen's shape at a width of 750: 2340 * 750 / 1080 = 1625.
    EXPECT_EQ(bg.gameObject().getComponent<RectTransform>()->sizeDelta(), (Vector2{750, 1625}));

    engine->step(0.1);
    ASSERT_TRUE(e.destRT());
    EXPECT_EQ(e.destRT()->name, "blurRT");
    // The blur texture has half the screen's size: 1080 / 2 = 540 and 2340 / 2 = 1170.
    EXPECT_EQ(e.destRT()->width, 540);
    EXPECT_EQ(e.destRT()->height, 1170);
    EXPECT_EQ(e.rawImg()->texture, e.destRT());
    const auto& frame = RenderPipeline::current().lastFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].target.name, "srcRT");
    EXPECT_EQ(frame.cameras[1].camera, "ui_camera");
    EXPECT_EQ(frame.cameras[1].target.name, "Screen");
    // BlurIterations is 2 and an iteration takes two passes, so 1 + 2 * 2 = 5.
    ASSERT_EQ(frame.immediate.size(), 5u) << "one take and two blur pairs";
    EXPECT_EQ(frame.immediate[0].pass, 0);
    EXPECT_EQ(frame.immediate[0].source.name, "srcRT");
    const float p = e.Progress;
    // One step of 0.1 s in a transition of 5 s gives 0.02, and with the added 0.01 progress is
    // 0.03. The blur offset shrinks as progress grows: (1 - 0.03) * 2 = 1.94, first along y, then
    // along x.
    EXPECT_NEAR(p, 0.1 / 5 + 0.01, 1e-5);
    EXPECT_NEAR(frame.immediate[1].vectors.at("_offsets").y, (1 - p) * 2, 1e-5);
    EXPECT_NEAR(frame.immediate[2].vectors.at("_offsets").x, (1 - p) * 2, 1e-5);
    EXPECT_EQ(frame.immediate[2].destination.name, "blurRT");

    // With the single step before, 4.9 s have passed here and the end is still to come; the next
    // three steps reach 5.2 s.
    frames(4.8);
    EXPECT_EQ(ends, 0);
    frames(0.3);
    EXPECT_EQ(ends, 1) << "after about 5 s";
    EXPECT_FALSE(e.canUpdate());
    frames(2);
    EXPECT_EQ(ends, 1) << "once";

    EXPECT_EQ(AAM::CountOf(kShader), 1);
    // Switching off returns the shader, the source texture and both cameras' settings, but keeps
    // the blurred picture, which accounts for the remaining balance of 1 until the object is
    // destroyed.
    e.setEnabled(false);
    EXPECT_EQ(AAM::CountOf(kShader), 0) << "the shader goes back with the material";
    EXPECT_FALSE(e.awakeMaterial());
    EXPECT_EQ(main->targetTexture, nullptr);
    EXPECT_FALSE(e.srcRT());
    EXPECT_EQ(uiData->renderType, CameraRenderType::Overlay);
    EXPECT_EQ(balance(), 1) << "the picture stays until the component goes";
    destroyImmediate(e.gameObject());
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(AwakeEffect, TowardsBlurredItRunsUntilProgressFallsBelowZero) {
    start();
    auto& e = effect(1);
    EXPECT_FLOAT_EQ(e.Progress, 1);
    frames(5.2);
    EXPECT_EQ(ends, 1);
    // The falling curve ends below zero rather than at it, the mirror of the rising run.
    EXPECT_LT(e.Progress, 0);
}

TEST_F(AwakeEffect, WithoutAMainCameraNothingIsDrawnButTheEventStillComes) {
    start(false, false);
    auto& e = effect();
    EXPECT_FALSE(e.srcRT());
    EXPECT_EQ(uiData->renderType, CameraRenderType::Overlay);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{
                  "ZqCameraAwakeScreenEffect: no main camera; the transition shows nothing but still ends"}));
    // The end event keeps its usual time although no texture was taken, so code waiting for the
    // transition is not held up.
    frames(5.3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(e.destRT());
    EXPECT_EQ(balance(), 0);
}

TEST_F(AwakeEffect, AShaderArrivingAfterTheComponentWasSwitchedOffGoesBackAtOnce) {
    start(true);
    auto& e = effect();
    EXPECT_FALSE(e.awakeMaterial()) << "the shader is still on its way";
    // The reference is counted from the request on, before the shader has arrived, so a cancelled
    // load must still bring the count back to 0.
    EXPECT_EQ(AAM::CountOf(kShader), 1);
    e.setEnabled(false);
    EXPECT_EQ(balance(), 0);
    frames(1);
    EXPECT_FALSE(e.awakeMaterial());
    EXPECT_EQ(AAM::CountOf(kShader), 0);

    // The same late arrival, but with the component destroyed instead of switched off, so the load
    // finishes with no component to receive it.
    auto& destroyed = effect();
    destroyImmediate(destroyed.gameObject());
    frames(1);
    EXPECT_EQ(AAM::CountOf(kShader), 0);
    EXPECT_EQ(balance(), 0);
}

TEST_F(AwakeEffect, TheImageFitsTheReferenceSize) {
    start();
    struct Case {
        int w, h;
        Vector2 size;
    };
    // The image keeps the screen's shape and covers 750 by 1334. A tall screen is fitted by width;
    // 1536x2048 is fitted by height, where 1536 * 1334 / 2048 = 1000.5 is expected as 1001.
    for (const Case& c :
         {Case{1080, 2340, {750, 1625}}, Case{1536, 2048, {1001, 1334}}, Case{1080, 1920, {750, 1334}}}) {
        engine->screen().width = c.w;
        engine->screen().height = c.h;
        EXPECT_EQ(ZqCameraAwakeScreenEffect::GetFitSize(), c.size) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace zq
