/*
 * Checks where a camera's colour goes in a frame: straight to the screen, or into an intermediate
 * texture that is copied back. The fixture builds one camera and one object, use() installs a
 * renderer, engine.step() draws, and the helpers read the recorded passes and commands of the last
 * frame. Settings therefore have to be in place before the step, and the helpers called after it.
 * One test draws nothing and asks the renderer directly for its reasons.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/rendering_data.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/full_scene_tint.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/tests/pass_reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace testing_passes;
using ::testing::ElementsAre;
using R = CustomForwardRenderer;

constexpr const char* kColor = R::kCameraColorTexture;

struct CameraColorTarget : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<UniversalRenderPipelineAsset> asset = std::make_shared<UniversalRenderPipelineAsset>();
    std::shared_ptr<R> renderer;
    std::shared_ptr<FullSceneTint> tint = std::make_shared<FullSceneTint>();
    Camera* cam = nullptr;

    CameraColorTarget() {
        resetSingletons();
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        // HDR is a reason for an intermediate target by itself, so it starts off and the tests
        // that need it switch it on.
        asset->supportsHDR = false;
        tint->mysetting.mat = std::make_shared<Material>(Shader::Named("Tint"));
        GameObject& go = GameObject::create("Main Camera");
        go.setTag("MainCamera");
        cam = &go.addComponent<Camera>();
        // Gives the opaque pass something to draw, since opaqueTarget() reads that pass's first
        // command.
        auto& r = GameObject::create("rock").addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>(Shader::Named("Lit"));
    }
    // Runs before the members are destroyed, so the singletons are reset while the engine and the
    // log capture still exist.
    ~CameraColorTarget() override { resetSingletons(); }
    // Makes a new renderer and puts it in as the asset's whole list, so a second call in one test
    // replaces the first renderer. The tint object is shared between the renderers made this way.
    void use(bool customTarget, bool withTint = true) {
        renderer = std::make_shared<R>(customTarget);
        if (withTint) renderer->AddRendererFeature(tint);
        asset->renderers = {renderer};
        RenderPipeline::current().setAsset(asset);
    }
    // A missing camera fails the test but must still yield a reference, hence the static empty
    // record, which outlives the call. ASSERT_NE would not compile here, as it returns void.
    const CameraRecord& record() {
        const CameraRecord* c = RenderPipeline::current().lastFrame().camera("Main Camera");
        EXPECT_NE(c, nullptr);
        static const CameraRecord none;
        return c ? *c : none;
    }
    std::vector<std::string> passNames() {
        std::vector<std::string> out;
        for (const auto& p : record().passes) out.push_back(p.name);
        return out;
    }
    std::string opaqueTarget() {
        const PassRecord* p = record().pass("DrawOpaqueObjects");
        EXPECT_NE(p, nullptr);
        return p && !p->commands.empty() ? p->commands[0].destination.name : "";
    }
    // Where the tint read the camera's colour and where it copied it back.
    std::pair<std::string, std::string> tintEnds() {
        const PassRecord* p = record().pass(FullSceneTint::kBufferName);
        EXPECT_NE(p, nullptr);
        if (!p) return {};
        auto blits = of(*p, RenderCommandKind::Blit);
        // The first blit reads the camera's colour and the second writes it back, so the outer
        // ends of the two are what the tests compare. With another count the test fails and two
        // empty names are returned.
        EXPECT_EQ(blits.size(), 2u);
        if (blits.size() != 2) return {};
        return {blits[0]->source.name, blits[1]->destination.name};
    }
};

TEST_F(CameraColorTarget, ACustomTargetWithoutOtherReasonsDrawsStraightIntoTheCamera) {
    // The custom target keeps the tint from counting as a reason, and HDR is off, so no create,
    // copy or release pass may appear.
    use(true);
    engine.step(0.1);
    EXPECT_THAT(passNames(), ElementsAre("DrawOpaqueObjects", "DrawTransparentObjects", "FullSceneTint"));
    EXPECT_EQ(opaqueTarget(), "Screen");
    EXPECT_EQ(tintEnds(), std::make_pair(std::string("Screen"), std::string("Screen")));
    expectBalanced();
}

TEST_F(CameraColorTarget, FeaturesAloneGiveAnIntermediateTargetCopiedBackAtTheEnd) {
    use(false);
    engine.step(0.1);
    // The texture must exist before the first draw and be released after the copy that reads it,
    // so the create pass leads and FinalBlit comes before FinishRendering.
    EXPECT_THAT(passNames(), ElementsAre("CreateCameraRenderTarget", "DrawOpaqueObjects", "DrawTransparentObjects",
                                         "FullSceneTint", "FinalBlit", "FinishRendering"));
    const RenderCommand* made = named(*record().pass("CreateCameraRenderTarget"), kColor);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, RenderCommandKind::GetTemporaryRT);
    EXPECT_EQ(made->descriptor.width, 1080);
    EXPECT_EQ(made->descriptor.height, 1920);
    EXPECT_EQ(made->descriptor.depthBufferBits, 0);
    EXPECT_EQ(opaqueTarget(), kColor);
    EXPECT_EQ(tintEnds(), std::make_pair(std::string(kColor), std::string(kColor)));
    auto copy = of(*record().pass("FinalBlit"), RenderCommandKind::Blit);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->source.name, kColor);
    EXPECT_EQ(copy[0]->destination.name, "Screen");
    EXPECT_EQ(named(*record().pass("FinishRendering"), kColor)->kind, RenderCommandKind::ReleaseTemporaryRT);
    expectBalanced();
    // A renderer without features draws straight again.
    use(false, false);
    // Drawn again because the helpers read the last frame, which until here is the old renderer's.
    engine.step(0.1);
    EXPECT_THAT(passNames(), ElementsAre("DrawOpaqueObjects", "DrawTransparentObjects"));
}

TEST_F(CameraColorTarget, ACustomTargetMadeForAnotherReasonIsNotHandedToTheFeatures) {
    asset->supportsHDR = true;
    // HDR asks for the intermediate target in both rounds; the device flag picks its format.
    for (bool packed : {true, false}) {
        engine.device().supportsRGB111110Float = packed;
        use(true);
        engine.step(0.1);
        const RenderCommand* made = named(*record().pass("CreateCameraRenderTarget"), kColor);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->descriptor.colorFormat,
                  packed ? RenderTextureFormat::RGB111110Float : RenderTextureFormat::DefaultHDR);
        EXPECT_EQ(opaqueTarget(), kColor);
        // The features added their passes with the renderer's default target.
        EXPECT_EQ(tintEnds(), std::make_pair(std::string("Screen"), std::string("Screen")));
        EXPECT_NE(record().pass("FinalBlit"), nullptr);
        expectBalanced();
    }
}

TEST_F(CameraColorTarget, PostProcessingReadsTheIntermediateTargetAndEndsInTheCamera) {
    // Held to the end of the test, because Shader::Find knows a registered shader just while
    // someone holds it.
    const auto uber = testing_shaders::hiddenShader(CustomPostProcessPass::kUberShader, {""});
    cam->gameObject().addComponent<UniversalAdditionalCameraData>().renderPostProcessing = true;
    use(true, false);
    engine.step(0.1);
    // The post-processing blit already ends on the screen, so no final copy is needed.
    EXPECT_EQ(record().pass("FinalBlit"), nullptr);
    const PassRecord* post = record().pass("PostProcessing");
    ASSERT_NE(post, nullptr);
    auto blits = of(*post, RenderCommandKind::Blit);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0]->shader, CustomPostProcessPass::kUberShader);
    EXPECT_EQ(blits[0]->source.name, kColor);
    EXPECT_EQ(blits[0]->destination.name, "Screen");
    expectBalanced();
}

TEST_F(CameraColorTarget, TheReasonsForAnIntermediateTarget) {
    // reasons is a sum of bits. The last row switches on features, post-processing, HDR, a scale
    // other than 1 and a capture, five reasons that together make 31 (1 + 2 + 4 + 8 + 16).
    struct Case {
        const char* what;
        bool custom, features, post, hdr, allowHDR;
        float renderScale;
        bool capture, texture, overlay;
        CameraType type;
        int reasons;
    } cases[] = {
        {"nothing", false, false, false, false, true, 1, false, false, false, CameraType::Game, 0},
        {"features", false, true, false, false, true, 1, false, false, false, CameraType::Game, R::kFeatures},
        {"features, custom target", true, true, false, false, true, 1, false, false, false, CameraType::Game, 0},
        {"post-processing", true, false, true, false, true, 1, false, false, false, CameraType::Game,
         R::kPostProcessing},
        {"HDR", false, false, false, true, true, 1, false, false, false, CameraType::Game, R::kHDR},
        {"HDR the camera refuses", false, false, false, true, false, 1, false, false, false, CameraType::Game, 0},
        {"render scale", false, false, false, false, true, 0.5f, false, false, false, CameraType::Game,
         R::kRenderScale},
        {"capture", false, false, false, false, true, 1, true, false, false, CameraType::Game, R::kCaptureActions},
        {"into a texture: HDR, scale and capture do not count", false, false, false, true, true, 0.5f, true, true,
         false, CameraType::Game, 0},
        {"into a texture with features", false, true, false, true, true, 1, false, true, false, CameraType::Game,
         R::kFeatures},
        {"overlay", false, true, true, true, true, 1, false, false, true, CameraType::Game, 0},
        {"preview", false, true, true, true, true, 1, false, false, false, CameraType::Preview, 0},
        {"all", false, true, true, true, true, 2, true, false, false, CameraType::SceneView, 31},
    };
    // The inputs come from four places: features from the renderer, HDR and scale from the asset,
    // allowHDR, type, texture and captures from the camera, post-processing and overlay from the
    // hand-filled RenderingData.
    for (const Case& c : cases) {
        use(c.custom, c.features);
        asset->supportsHDR = c.hdr;
        asset->renderScale = c.renderScale;
        cam->allowHDR = c.allowHDR;
        cam->cameraType = c.type;
        cam->targetTexture = c.texture ? std::make_shared<RenderTexture>(RenderTextureDescriptor{64, 64}) : nullptr;
        const auto action = Camera::CaptureAction::from([](const RenderTargetIdentifier&, CommandBuffer&) {});
        if (c.capture) cam->AddCaptureAction(action);
        RenderingData data;
        data.camera = cam;
        data.postProcessingEnabled = c.post;
        data.isOverlay = c.overlay;
        EXPECT_EQ(renderer->IntermediateTargetReasons(data), c.reasons) << c.what;
        // The rows share one camera, so a capture left on it would add its reason to later rows.
        // Removal takes the same action object, which is why it is kept in a local.
        if (c.capture) cam->RemoveCaptureAction(action);
    }
}

TEST_F(CameraColorTarget, AScaledRenderTakesAScaledTarget) {
    // Half of the 1080 x 1920 screen is 540 x 960. The scale is itself the reason for the target
    // here, with features and HDR off.
    asset->renderScale = 0.5f;
    use(true, false);
    engine.step(0.1);
    const RenderCommand* made = named(*record().pass("CreateCameraRenderTarget"), kColor);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->descriptor.width, 540);
    EXPECT_EQ(made->descriptor.height, 960);
    expectBalanced();
}

} // namespace
} // namespace zq
