/*
 * Follows the blurred picture behind a window from CreateUI, through the capture of the base
 * camera's image and the blur passes, to the BlurBg child under the window's root, and back to the
 * texture pool on removal. A window that needs the picture stays pending until the frame ends, so
 * the tests run frame() before they look for it. They read the render commands recorded for the
 * last frame and the number of temporary textures still out, which should be back at zero once no
 * window shows or awaits a picture.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_ui_blur_effect.h"
#include "ui/zq_ui_mgr.h"
#include "ui/zq_ui_render_texture_ctrl.h"
#include "ui/zq_ui_types.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace zq::test;
using ::testing::ElementsAre;

// The order of the passes gives the indices the tests compare: 0 Grainy, 1 Kawase, 2 Gaussian, 3
// DualKawaseDown, 4 DualKawaseUp. A plain copy is recorded as pass -1.
constexpr const char* kBlurShader = R"({"name": "ZqFw/PostEffect/ZqBlurEffect",
  "passes": ["Grainy", "Kawase", "Gaussian", "DualKawaseDown", "DualKawaseUp"],
  "properties": [{"name": "_Iteration", "type": "Int"}, {"name": "_BlurRadius"}, {"name": "_Offset"},
                 {"name": "_offsets", "type": "Vector"}]})";

// A client's UI root with its UI camera over a main camera, the window
// manager, a quality manager and the packaged blur shader.
struct BlurBackground : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"blur_bg"};
    // The raw pointers here are borrowed: the components belong to objects of the scene and are
    // gone once those are destroyed.
    Engine* engine = nullptr;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    ZqUIMgr* mgr = nullptr;
    ZqUIBlurEffect* blur = nullptr;
    ZqGfxMgr* gfx = nullptr;
    Camera* uiCam = nullptr;

    void SetUp() override {
        resetSingletons();
        // Added before start(), so that the shader is part of the content the engine starts with.
        content.add("Shader/ZqFw/PostEffect/ZqBlurEffect.shader.json", kBlurShader);
        engine = &content.start();
        auto& main = GameObject::create("main");
        gfx = &main.addComponent<ZqGfxMgr>();
        ZqGfxMgr::SetInstance(gfx);
        // Turns the quality switch for the blur on; without this flag the picture is copied but
        // not blurred.
        gfx->gfxEffectTypeFlag = UIGaussBlur;
        GameObject& cam = GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        auto& camData = cam.addComponent<UniversalAdditionalCameraData>();
        cam.addComponent<Camera>();
        auto& uiRoot = GameObject::create("ui_root", &main.transform());
        GameObject& ui = GameObject::create("ui_camera", &uiRoot.transform());
        // As an overlay in the main camera's stack, the UI camera draws on top of the main one, so
        // the final image of the base camera contains both.
        ui.addComponent<UniversalAdditionalCameraData>().renderType = CameraRenderType::Overlay;
        uiCam = &ui.addComponent<Camera>();
        uiCam->depth = 1;
        camData.cameraStack = {uiCam};
        blur = &ui.addComponent<ZqUIBlurEffect>();
        // The component starts switched off; the manager turns it on when a window needs a
        // picture, and it goes off again after the capture.
        blur->setEnabled(false);
        mgr = &uiRoot.addComponent<ZqUIMgr>();
        mgr->SetTemplateSource(source);
        auto blurred = [](const std::string& name) {
            auto e = entry(name, STACK);
            e.needBlurBg = {true, true};
            return e;
        };
        for (const char* n : {"Bag", "Shop", "Plain"}) source->templates[n] = makeTemplate(n, nullptr);
        mgr->InitConfig({blurred("Bag"), blurred("Shop"), entry("Plain", STACK)});
    }
    void TearDown() override { resetSingletons(); }
    void frame() { engine->step(1.0 / 30); }
    // Temporary textures taken from the pool and not yet given back; a leak shows as a number that
    // stays too high.
    int balance() { return TemporaryTexturePool::current().temporaryBalance(); }
    const FrameRecord& lastFrame() { return RenderPipeline::current().lastFrame(); }
    // Null while the window is pending or after it is removed, because the manager does not list
    // it then.
    Transform* root(const std::string& name) {
        auto r = mgr->GetUIByName(name);
        return r ? r->transRoot.get() : nullptr;
    }
    // Accepts only the first child, since siblings are drawn in order and the picture has to lie
    // behind the rest of the window. Null can mean that there is no background or that the window
    // is not open.
    GameObject* background(const std::string& name) {
        Transform* t = root(name);
        if (!t || t->childCount() == 0) return nullptr;
        GameObject& first = t->getChild(0).gameObject();
        return first.name() == "BlurBg" ? &first : nullptr;
    }
    static std::vector<int> passes(const std::vector<RenderCommand>& cmds) {
        std::vector<int> out;
        for (auto& c : cmds) out.push_back(c.pass);
        return out;
    }
};

TEST_F(BlurBackground, TheFramesImageIsCapturedBlurredAndShownBehindTheWindow) {
    mgr->CreateUI("Bag", Value());
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(blur->useBlur);
    ASSERT_TRUE(blur->destRT);
    // The picture is an eighth of the screen in each direction: 135 by 240.
    EXPECT_EQ(blur->destRT->width, 1080 >> 3);
    EXPECT_EQ(blur->destRT->height, 1920 >> 3);
    EXPECT_FALSE(mgr->GetUIByName("Bag")) << "pending until the end of the frame";
    frame();
    EXPECT_FALSE(blur->enabled()) << "one capture per switch-on";
    EXPECT_FALSE(blur->srcRT);

    const FrameRecord& f = lastFrame();
    const PassRecord* capture = f.cameras.at(0).pass("Capture");
    ASSERT_TRUE(capture) << "the base camera's final image, after its overlay";
    EXPECT_EQ(capture->commands.at(0).destination.name, "srcRT");
    EXPECT_EQ(capture->commands.at(0).destination.width, 1080);
    ASSERT_EQ(f.immediate.size(), 3u);
    // A copy into the working target, one Kawase pass, and a copy into the picture.
    EXPECT_THAT(passes(f.immediate), ElementsAre(-1, 1, -1));
    EXPECT_EQ(f.immediate[0].source.name, "srcRT");
    // The working target is a quarter of the screen's width, 270.
    EXPECT_EQ(f.immediate[1].destination.width, 1080 >> 2);
    // The first Kawase offset is a tenth of the spread, so 0.06 corresponds to a spread of 0.6.
    EXPECT_NEAR(f.immediate[1].floats.at("_Offset"), 0.06, 1e-6);
    EXPECT_EQ(f.immediate[2].destination.name, "BlurBg");

    GameObject* bg = background("Bag");
    ASSERT_TRUE(bg) << "the first child";
    EXPECT_EQ(bg->layer(), 5);
    EXPECT_EQ(bg->getComponent<RectTransform>()->sizeDelta(), (Vector2{750, 1334}));
    EXPECT_EQ(bg->getComponent<RawImage>()->texture, blur->destRT);
    EXPECT_EQ(bg->getComponent<ZqUIRenderTextureCtrl>()->rt->rt(), blur->destRT);
    EXPECT_EQ(balance(), 1) << "the background's picture";

    // Removing the window must return the picture and clear the component's own reference to it,
    // while the loaded shader is kept for the next use.
    mgr->RemoveUI("Bag", true);
    frame();
    EXPECT_EQ(balance(), 0);
    EXPECT_FALSE(blur->destRT);
    EXPECT_EQ(AddressableAssetManager::CountOf("Shader/ZqFw/PostEffect/ZqBlurEffect"), 1)
        << "the shader stays";
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(BlurBackground, WithTheQualitySwitchOffThePictureIsOnlyCopied) {
    gfx->gfxEffectTypeFlag = 0;
    mgr->CreateUI("Bag", Value());
    EXPECT_FALSE(blur->useBlur);
    frame();
    // A single copy straight from the capture to the picture, with no working target and no
    // shader. The width is still 1080 / 8 = 135.
    ASSERT_EQ(lastFrame().immediate.size(), 1u);
    EXPECT_EQ(lastFrame().immediate[0].source.name, "srcRT");
    EXPECT_EQ(lastFrame().immediate[0].destination.name, "BlurBg");
    EXPECT_EQ(lastFrame().immediate[0].destination.width, 135);
    EXPECT_EQ(lastFrame().immediate[0].shader, "");
}

TEST_F(BlurBackground, TheBackgroundFitsTheReferenceSize) {
    engine->screen().width = 1536;
    engine->screen().height = 2048;
    mgr->CreateUI("Bag", Value());
    frame();
    ASSERT_TRUE(background("Bag"));
    // The height stays at 1334 and the width follows the screen's ratio: 1334 * 1536 / 2048 =
    // 1000.5, expected as 1001. On the default 1080 by 1920 screen it is 750.375, expected as 750.
    EXPECT_EQ(background("Bag")->getComponent<RectTransform>()->sizeDelta(), (Vector2{1001, 1334}));
    EXPECT_EQ(ZqUIMgr::GetFitSize(), (Vector2{1001, 1334}));
}

TEST_F(BlurBackground, ASceneViewFrameCapturesNothingAndLeavesTheCaptureOn) {
    GameObject& sv = GameObject::create("SceneCamera");
    sv.addComponent<Camera>().cameraType = CameraType::SceneView;
    mgr->CreateUI("Bag", Value());
    frame();
    // The request must survive a frame that could not serve it. If the component switched itself
    // off here, the window would wait for a picture that never comes.
    EXPECT_TRUE(blur->enabled());
    EXPECT_TRUE(lastFrame().immediate.empty());
    EXPECT_EQ(lastFrame().cameras.at(0).pass("Capture"), nullptr);
    // With the scene view camera gone, the next frame makes the capture that was held back.
    destroyImmediate(sv);
    frame();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(lastFrame().immediate.size(), 3u);
}

TEST_F(BlurBackground, EachAlgorithmRunsItsPassesWithItsValues) {
    const auto src = RenderTexture::GetTemporary(1000, 800, 0, RenderTextureFormat::ARGB32);
    src->name = "src";
    const auto dest = RenderTexture::GetTemporary(100, 80);
    dest->name = "dest";
    // With a destination already set, the component writes into it instead of creating its own
    // texture.
    blur->destRT = dest;
    blur->blurSpread = 0.5f;
    // Calls the blur directly, without a window, and checks that it returns its working targets.
    // The frame afterwards makes its commands readable as the last frame's; they are returned as a
    // copy, because the next run's frame replaces them.
    auto run = [&](ZqUIBlurEffect::BlurType type, int iterations, int downSample) {
        blur->blurType = type;
        blur->iterations = iterations;
        blur->downSample = downSample;
        const int before = TemporaryTexturePool::current().temporaryBalance();
        blur->ProcessBlurEffect(src);
        EXPECT_EQ(balance(), before) << "every working target goes back";
        frame();
        return lastFrame().immediate;
    };
    // Gaussian: two vertical-then-horizontal pairs at a quarter of the size.
    auto g = run(ZqUIBlurEffect::BlurType::GaussianBlur, 2, 2);
    // Copy in, two iterations of two passes each, copy out.
    EXPECT_THAT(passes(g), ElementsAre(-1, 2, 2, 2, 2, -1));
    // The vertical pass comes first, with the spread in y; the horizontal one follows with it in
    // x.
    EXPECT_EQ(g[1].vectors.at("_offsets"), (Vector4{0, 0.5f, 0, 0}));
    EXPECT_EQ(g[2].vectors.at("_offsets"), (Vector4{0.5f, 0, 0, 0}));
    EXPECT_EQ(g[0].destination.width, 250);
    EXPECT_EQ(g[5].destination.name, "dest");
    EXPECT_EQ(dest->discardCount(), 1);
    // Grainy: one pass with the iterations and the spread over the source's height.
    auto gr = run(ZqUIBlurEffect::BlurType::GrainyBlur, 3, 1);
    // The pass writes directly into the destination, so no copy follows it.
    EXPECT_THAT(passes(gr), ElementsAre(-1, 0));
    EXPECT_DOUBLE_EQ(gr[1].floats.at("_Iteration"), 3);
    // 0.5 / 800 = 0.000625, which makes the radius relative to the height of the source.
    EXPECT_NEAR(gr[1].floats.at("_BlurRadius"), 0.5 / 800, 1e-9);
    EXPECT_EQ(gr[0].destination.width, 500);
    // Kawase: spread / 10 + i / downSample, alternating between two targets.
    auto k = run(ZqUIBlurEffect::BlurType::KawaseBlur, 3, 2);
    EXPECT_THAT(passes(k), ElementsAre(-1, 1, 1, 1, -1));
    // With a spread of 0.5 and downSample 2 the offsets are 0.05, 0.05 + 1/2 and 0.05 + 2/2.
    EXPECT_NEAR(k[1].floats.at("_Offset"), 0.05, 1e-6);
    EXPECT_NEAR(k[2].floats.at("_Offset"), 0.55, 1e-6);
    EXPECT_NEAR(k[3].floats.at("_Offset"), 1.05, 1e-6);
    // Each pass reads what the previous one wrote, so source and destination swap from pass to
    // pass.
    EXPECT_EQ(k[1].destination.name, k[2].source.name);
    EXPECT_EQ(k[2].destination.name, k[1].source.name);
    EXPECT_EQ(k[4].source.name, k[3].destination.name) << "the last target goes to the destination";
    auto k0 = run(ZqUIBlurEffect::BlurType::KawaseBlur, 0, 2);
    EXPECT_THAT(passes(k0), ElementsAre(-1, -1)) << "no iteration: the first working target";
    auto kNoShift = run(ZqUIBlurEffect::BlurType::KawaseBlur, 2, 0);
    // The second pass has i = 1, giving 0.05 + 1 = 1.05; dividing by a downSample of 0 has to be
    // avoided. The working target then keeps the full width of 1000.
    EXPECT_NEAR(kNoShift[2].floats.at("_Offset"), 1.05, 1e-6) << "without downsampling the step is 1";
    EXPECT_EQ(kNoShift[0].destination.width, 1000);
    // Dual Kawase: down by halves, then up again; one iteration has no way up.
    auto d1 = run(ZqUIBlurEffect::BlurType::DualKawaseBlur, 1, 1);
    EXPECT_THAT(passes(d1), ElementsAre(3, -1));
    EXPECT_EQ(d1[0].destination.name, "mipdown0");
    EXPECT_NEAR(d1[0].floats.at("_Offset"), 0.5, 1e-6);
    auto d3 = run(ZqUIBlurEffect::BlurType::DualKawaseBlur, 3, 1);
    // Three steps down with widths 500, 250 and 125, two steps up to 250 and 500, then the copy
    // out. The targets on the way up are numbered from the smallest back to 0.
    EXPECT_THAT(passes(d3), ElementsAre(3, 3, 3, 4, 4, -1));
    EXPECT_EQ(d3[2].destination.width, 125);
    EXPECT_EQ(d3[3].destination.name, "mipup1");
    EXPECT_EQ(d3[3].destination.width, 250);
    EXPECT_EQ(d3[4].destination.name, "mipup0");
    EXPECT_EQ(d3[5].source.name, "mipup0");
    // Both inputs are out of the useful range: 0 iterations are treated as 1, and 1000 >> 15 is 0,
    // which is raised to 1.
    auto d0 = run(ZqUIBlurEffect::BlurType::DualKawaseBlur, 0, 15);
    EXPECT_THAT(passes(d0), ElementsAre(3, -1)) << "below one iteration: one";
    EXPECT_EQ(d0[0].destination.width, 1) << "working sizes stay at least 1";
    // The test took both textures itself and so returns them, after clearing the component's
    // reference so that it does not keep one that is back in the pool.
    blur->destRT.reset();
    RenderTexture::ReleaseTemporary(src);
    RenderTexture::ReleaseTemporary(dest);
}

TEST_F(BlurBackground, ComponentsOfOtherFeaturesGetTheirOwnTexture) {
    const auto src = RenderTexture::GetTemporary(64, 64);
    blur->useBlur = false;
    blur->ProcessBlurEffect(src);
    // No destination was set, so the component made one of its own, 512 wide instead of following
    // the 64 by 64 source.
    ASSERT_TRUE(blur->destRT);
    EXPECT_EQ(blur->destRT->width, 512);
    // rfind with position 0 tests whether the name begins with blurRT; whatever follows is left
    // open.
    EXPECT_EQ(blur->destRT->name.rfind("blurRT", 0), 0u);
    // Released before the reset, because the reset would drop the pointer needed to give the
    // texture back.
    RenderTexture::ReleaseTemporary(blur->destRT);
    RenderTexture::ReleaseTemporary(src);
    blur->destRT.reset();
}

TEST_F(BlurBackground, TwoWindowsInOneFrameShareOnePicture) {
    mgr->CreateUI("Bag", Value());
    auto first = blur->destRT;
    mgr->CreateUI("Shop", Value());
    // The second request finds a capture still outstanding and joins it; a new texture here would
    // leave the first window without its picture.
    EXPECT_EQ(blur->destRT, first) << "the picture awaiting its capture";
    frame();
    ASSERT_TRUE(background("Bag"));
    ASSERT_TRUE(background("Shop"));
    EXPECT_EQ(background("Shop")->getComponent<RawImage>()->texture, first);
    EXPECT_EQ(background("Bag")->getComponent<RawImage>()->texture, first);
    EXPECT_EQ(balance(), 1);
    // A shared picture may go back to the pool only when the last window showing it is removed.
    mgr->RemoveUI("Shop", true);
    frame();
    EXPECT_EQ(balance(), 1) << "Bag still shows it";
    mgr->RemoveUI("Bag", true);
    frame();
    EXPECT_EQ(balance(), 0);

    // After a capture, the next window gets a picture of its own.
    mgr->CreateUI("Bag", Value());
    frame();
    mgr->CreateUI("Shop", Value());
    // Bag's picture is already captured and in use, so Shop must not reuse it, or the new capture
    // would change what Bag shows.
    EXPECT_NE(blur->destRT, background("Bag")->getComponent<RawImage>()->texture);
    frame();
    EXPECT_EQ(balance(), 2);
}

TEST_F(BlurBackground, AWindowThatNeverGetsItsBackgroundGivesThePictureBack) {
    // Removed while pending: it never opens, and the capture is called off.
    mgr->CreateUI("Bag", Value());
    // The window is not open yet, so removing it has to cancel the request as well: the template
    // is never loaded and the capture is switched off.
    mgr->RemoveUI("Bag");
    frame();
    EXPECT_FALSE(mgr->GetUIByName("Bag"));
    EXPECT_TRUE(mgr->listTempUIInstance().empty());
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(source->loads["Bag"], 0);
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(lastFrame().immediate.empty()) << "nothing captured for nobody";

    // Removed while its template loads.
    source->modes["Shop"] = FakeSource::Mode::Deferred;
    mgr->CreateUI("Shop", Value());
    frame();
    EXPECT_EQ(balance(), 1);
    // The picture goes back at once on removal, not when the template arrives; the late delivery
    // must neither return it a second time nor take a new one.
    mgr->RemoveUI("Shop", true);
    EXPECT_EQ(balance(), 0);
    source->Deliver("Shop");
    EXPECT_EQ(balance(), 0);

    // A template that fails.
    source->modes["Bag"] = FakeSource::Mode::Fail;
    mgr->CreateUI("Bag", Value());
    frame();
    EXPECT_EQ(balance(), 0);
}

TEST_F(BlurBackground, WithoutABlurComponentTheWindowOpensWithoutBackground) {
    // Destroyed after the setup, so blur dangles from here on and must not be used in this test.
    destroyImmediate(*blur);
    mgr->CreateUI("Bag", Value());
    frame();
    ASSERT_TRUE(root("Bag"));
    EXPECT_FALSE(background("Bag"));
    // Counts textures ever created, not just those still out, so it proves that no picture was
    // even asked for.
    EXPECT_EQ(TemporaryTexturePool::current().temporaryCreated(), 0);
    // Comparing the whole list also checks that the warning is given once and that no other
    // warning was logged.
    EXPECT_EQ(
        log.texts(LogLevel::Warning),
        (std::vector<std::string>{
            "ZqUIMgr: no blur component on the UI camera; \"Bag\" opens without its blurred background"}));
}

} // namespace
} // namespace zq
