/*
 * Joins renderer features to a forward renderer, steps whole frames and inspects the commands
 * recorded for each pass. The Screen fixture supplies the test shaders, a pipeline asset holding
 * the renderer, and a main camera on a 1080 by 1920 screen. A test creates a feature, fills in its
 * fields, joins it to the renderer and steps the engine; it then finds the pass by camera and pass
 * name and reads its blits, targets and events. Most tests end with a balance check, including
 * those where a shader or material is missing and the pass draws nothing.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/full_scene_tint.h"
#include "render/features/post_transition_blur_wave_pass.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/tests/pass_reading.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace testing_passes;

// Makes a shader with the given number of unnamed passes; the count must not be negative, as it is
// cast to an unsigned size. Keep the returned pointer: tests drop it to make the shader count as
// missing.
std::shared_ptr<Shader> hidden(const char* name, int passes) {
    return testing_shaders::hiddenShader(name, std::vector<std::string>(static_cast<std::size_t>(passes)));
}

// The shaders are made before the constructor body resets the singletons, and features still find
// them afterwards. The pipeline asset and main camera are set up after the reset, so they go into
// fresh state.
struct Screen : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<Shader> wave = hidden("Hidden/TransitionWaveBlur", 3);
    std::shared_ptr<Shader> cloud = hidden("Hidden/CloudShadow", 1);
    std::shared_ptr<Shader> sampling = hidden("Hidden/Universal Render Pipeline/Sampling", 1);
    std::shared_ptr<CustomForwardRenderer> renderer = std::make_shared<CustomForwardRenderer>();
    Camera* main = nullptr;
    Screen() {
        resetSingletons();
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        auto asset = std::make_shared<UniversalRenderPipelineAsset>();
        // The asset shares this renderer object, so features joined later still reach the
        // pipeline.
        asset->renderers.push_back(renderer);
        RenderPipeline::current().setAsset(asset);
        GameObject& m = GameObject::create("Main Camera");
        m.setTag("MainCamera");
        main = &m.addComponent<Camera>();
        main->orthographic = false;
    }
    ~Screen() override { resetSingletons(); }
    // Only creates and names the feature. It has no part in rendering until it is joined, which
    // leaves room to set its fields first.
    template <class F>
    std::shared_ptr<F> add(const char* name) {
        auto f = std::make_shared<F>();
        f->name = name;
        return f;
    }
    // Fill in the feature's fields before this call, since some of them are read only when the
    // feature sets up its material.
    void join(std::shared_ptr<ScriptableRendererFeature> f) { renderer->AddRendererFeature(std::move(f)); }
    // A null tag leaves the new object's tag as it was created.
    Camera& camera(const char* name, const char* tag, float depth) {
        GameObject& go = GameObject::create(name);
        if (tag) go.setTag(tag);
        auto& c = go.addComponent<Camera>();
        c.depth = depth;
        return c;
    }
};

// One camera has the tag under an unrelated name and the other has a fitting name without the tag,
// so only a check of the tag passes both.
TEST_F(Screen, TheTransitionFollowsTheUiCamerasTagNotItsName) {
    join(add<PostTransitionBlurWavePass>("TransitionBlurWave"));
    camera("overlay ui", "UICamera", 5);
    camera("ui_camera", nullptr, 6);
    engine.step(0.1);
    EXPECT_NE(pass("overlay ui", "PostTransitionBlurWavePass"), nullptr);
    EXPECT_EQ(pass("ui_camera", "PostTransitionBlurWavePass"), nullptr);
    EXPECT_EQ(pass("Main Camera", "PostTransitionBlurWavePass"), nullptr);
    expectBalanced();
}

// A blurResolustion of 2 divides each side by two, so 1080 by 1920 becomes 540 by 960.
TEST_F(Screen, TheTransitionBlursThroughReducedPingAndPongTargets) {
    auto f = add<PostTransitionBlurWavePass>("TransitionBlurWave");
    f->blurResolustion = 2;
    f->passEvent = 600;
    f->waveIntensity = 0.02f;
    join(f);
    camera("ui", "UICamera", 5);
    engine.step(0.1);
    const PassRecord* p = pass("ui", "PostTransitionBlurWavePass");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->event, 600);
    for (const char* t : {"_PingTexture", "_PongTexture"}) {
        const RenderCommand* c = named(*p, t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(c->descriptor.width, 540);
        EXPECT_EQ(c->descriptor.height, 960);
        EXPECT_EQ(c->descriptor.depthBufferBits, 0);
    }
    // The first component is the waveIntensity set above; the test sets nothing for the other
    // three.
    EXPECT_EQ(named(*p, "_WaveParams")->value, (Vector4{0.02f, 30, 1, 0.5f}));
    // The chain runs from the camera colour to ping, from ping to pong and from pong back to the
    // camera colour, using shader passes 0, 1 and 2 in that order.
    auto blits = of(*p, RenderCommandKind::Blit);
    ASSERT_EQ(blits.size(), 3u);
    EXPECT_EQ(blits[0]->destination.name, "_PingTexture");
    EXPECT_EQ(blits[1]->destination.name, "_PongTexture");
    // Back into the renderer's intermediate colour target (the renderer has features).
    EXPECT_EQ(blits[0]->source.name, CustomForwardRenderer::kCameraColorTexture);
    EXPECT_EQ(blits[2]->destination.name, CustomForwardRenderer::kCameraColorTexture);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(blits[static_cast<std::size_t>(i)]->pass, i);
    // The scale factor holds the ratio and its inverse, 1/2 and 2. The source size stays that of
    // the full screen with its reciprocals, not that of the reduced target.
    EXPECT_EQ(blits[0]->vectors.at("_DownSampleScaleFactor"), (Vector4{0.5f, 0.5f, 2, 2}));
    EXPECT_EQ(blits[0]->vectors.at("_SourceSize"), (Vector4{1080, 1920, 1.0f / 1080, 1.0f / 1920}));
    auto sources = of(*p, RenderCommandKind::SetGlobalTexture);
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[1]->source.name, "_PingTexture");
    EXPECT_EQ(sources[2]->source.name, "_PongTexture");
    EXPECT_EQ(p->commands.back().kind, RenderCommandKind::ReleaseTemporaryRT) << "the camera's clean-up";
    expectBalanced();
}

// Zero would be useless as a divisor and is read as one, so the ping target keeps the full width
// of 1080.
TEST_F(Screen, AResolutionBelowOneReadsAsOneAndAMissingShaderDrawsNothing) {
    // The shader has to go before the feature is created and joined, or the feature could already
    // have found it.
    wave.reset();
    auto f = add<PostTransitionBlurWavePass>("TransitionBlurWave");
    f->blurResolustion = 0;
    join(f);
    camera("ui", "UICamera", 5);
    engine.step(0.1);
    EXPECT_TRUE(log.contains("Missing shader. PostTransitionBlurWavePass render pass will not execute."));
    const PassRecord* p = pass("ui", "PostTransitionBlurWavePass");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(named(*p, "_PingTexture")->descriptor.width, 1080);
    // The pass still runs and takes its targets without drawing, so they must be given back here
    // too.
    EXPECT_TRUE(of(*p, RenderCommandKind::Blit).empty());
    expectBalanced();
}

// The side camera has no MainCamera tag, and neither pass may appear on it.
TEST_F(Screen, TintAndOpaqueCopyServeTheMainCameraOnly) {
    auto tint = add<FullSceneTint>("FullSceneTint");
    tint->mysetting.mat = std::make_shared<Material>(Shader::Named("Tint"));
    tint->mysetting.Color = {1, 0, 0, 1};
    join(tint);
    join(add<CopyOpaqueColorTextureFeature>("CopyOpaque"));
    engine.screen().width = 1080;
    camera("side", nullptr, 2);
    engine.step(0.1);
    const PassRecord* t = pass("Main Camera", "FullSceneTint");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->event, 500);
    auto blits = of(*t, RenderCommandKind::Blit);
    // The tint goes by way of _TempTarget because a blit should not read the target it is writing,
    // which makes two blits instead of one.
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->destination.name, "_TempTarget");
    EXPECT_EQ(blits[0]->vectors.at("_Color"), (Vector4{1, 0, 0, 1}));
    const PassRecord* c = pass("Main Camera", "CopyColor");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->event, 300);
    const RenderCommand* copy = named(*c, "_CameraOpaqueRealTexture");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->descriptor.width, 540) << "the asset's default halves the copy";
    EXPECT_EQ(of(*c, RenderCommandKind::Blit).size(), 1u);
    EXPECT_EQ(pass("side", "FullSceneTint"), nullptr);
    EXPECT_EQ(pass("side", "CopyColor"), nullptr);
    expectBalanced();
}

TEST_F(Screen, ATintWithoutAMaterialAndAMissingSamplingShader) {
    // Dropped before the copy feature is created, whose message is then expected in the log before
    // any frame has run.
    sampling.reset();
    join(add<FullSceneTint>("FullSceneTint"));
    join(add<CopyOpaqueColorTextureFeature>("CopyOpaque"));
    EXPECT_TRUE(
        log.contains("Missing shader. CopyOpaqueColorTextureFeature render pass will not execute. Check for "
                     "missing reference in the renderer resources."));
    engine.step(0.1);
    // Without a material the tint pass is still queued and takes its temporary target, but issues
    // no blit.
    const PassRecord* t = pass("Main Camera", "FullSceneTint");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(of(*t, RenderCommandKind::Blit).empty());
    EXPECT_NE(named(*t, "_TempTarget"), nullptr);
    ASSERT_NE(pass("Main Camera", "CopyColor"), nullptr)
        << "the copy needs no material unless it box-filters";
    expectBalanced();
}

// Each row of the matrix is a ray to a corner of the far plane. With a 60 degree view and a
// distance of 100, half the height is 100 x tan 30 = 57.74, and half the width is 57.74 x 1080 /
// 1920 = 32.48. Row 0 is the bottom left with both negative, and row 2 is the top right.
TEST_F(Screen, CloudShadowsReadTheFarPlanesViewRaysOnEveryCamera) {
    auto f = add<CloudShadowFeature>("CloudShadow");
    f->m_Scale = 0.2f;
    f->m_Tex = std::make_shared<Texture2D>();
    join(f);
    main->farClipPlane = 100;
    main->fieldOfView = 60;
    engine.step(0.1);
    const PassRecord* p = pass("Main Camera", "CloudShadow");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(of(*p, RenderCommandKind::BeginSample).at(0)->name, "CloudShadow");
    const Matrix4x4 rays = f->m_Pass->m_Material->GetMatrix("_ViewPortRay");
    EXPECT_NEAR(rays.at(0, 0), -32.48f, 0.01f);
    EXPECT_NEAR(rays.at(0, 1), -57.74f, 0.01f);
    EXPECT_NEAR(rays.at(0, 2), 100.0f, 1e-3f);
    EXPECT_EQ(rays.at(0, 3), 0.0f);
    EXPECT_NEAR(rays.at(2, 0), 32.48f, 0.01f) << "top right";
    EXPECT_NEAR(rays.at(2, 1), 57.74f, 0.01f);
    auto blits = of(*p, RenderCommandKind::Blit);
    ASSERT_EQ(blits.size(), 2u);
    // The record stores doubles and the comparison is exact. Widening the same float gives an
    // equal value, while the literal 0.2 would differ slightly.
    EXPECT_EQ(blits[0]->floats.at("_Scale"), static_cast<double>(0.2f));
    // Values reach the material only at creation.
    f->m_Scale = 0.5f;
    engine.step(0.1);
    EXPECT_EQ(of(*pass("Main Camera", "CloudShadow"), RenderCommandKind::Blit)[0]->floats.at("_Scale"),
              static_cast<double>(0.2f));
    // This camera arrives after the feature has already rendered, and it carries the UI tag, so
    // the pass is tied neither to the main camera nor to those present at the start.
    camera("ui", "UICamera", 5);
    engine.step(0.1);
    EXPECT_NE(pass("ui", "CloudShadow"), nullptr) << "every camera";
    expectBalanced();
}

// The target bears the same name as the pass. It is taken even though nothing is drawn, so its
// release must not depend on the material.
TEST_F(Screen, CloudShadowsWithoutAMaterialStillTakeAndReleaseTheTarget) {
    cloud.reset();
    join(add<CloudShadowFeature>("CloudShadow"));
    engine.step(0.1);
    const PassRecord* p = pass("Main Camera", "CloudShadow");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(of(*p, RenderCommandKind::Blit).empty());
    EXPECT_NE(named(*p, "CloudShadow"), nullptr);
    expectBalanced();
}

// The list keeps the order of joining, so index 0 is the cloud shadow. Switching it off through
// the list affects the renderer's own feature, and the next frame leaves it out while the tint
// still runs.
TEST_F(Screen, TheRenderersListIsLiveAndSwitchedFeaturesLeaveTheNextFrame) {
    join(add<CloudShadowFeature>("CloudShadow"));
    join(add<FullSceneTint>("FullSceneTint"));
    ASSERT_EQ(renderer->GetRendererFeatures().size(), 2u);
    EXPECT_EQ(renderer->GetRendererFeatures()[1]->name, "FullSceneTint");
    renderer->GetRendererFeatures()[0]->SetActive(false);
    engine.step(0.1);
    EXPECT_EQ(pass("Main Camera", "CloudShadow"), nullptr);
    EXPECT_NE(pass("Main Camera", "FullSceneTint"), nullptr);
}

} // namespace
} // namespace zq
