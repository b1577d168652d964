/*
 * Checks the main light's shadow map pass of a custom forward renderer by stepping frames and
 * reading what was recorded for the camera. The scene is one light, one shadow-casting rock and
 * one perspective camera; tests vary the light, the asset or the device and then look at the
 * recorded extractions, the pass's commands, the global shader keywords and the pass's own slices.
 * Values fixed when a pass is built need a new renderer through use(), while light and asset
 * values are picked up by the next step.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/layer_mask.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/shader_globals.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/tests/pass_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zq {
namespace {

using namespace testing_passes;

constexpr const char* kShadowPass = "CustomMainLightShadowCasterPass";

// An absolute tolerance per element, because the slices are results of float multiplication and
// need not match bit for bit.
bool near(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.at(r, c) - b.at(r, c)) > 1e-4f) return false;
    return true;
}

// Sets the three axes and leaves the rest at the matrix's default. Multiplied on the right of a
// view matrix it stretches the first three columns and leaves the translation column alone.
Matrix4x4 scale(float s) {
    Matrix4x4 m;
    for (int i = 0; i < 3; ++i) m.at(i, i) = s;
    return m;
}

struct MainLightShadows : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<UniversalRenderPipelineAsset> asset = std::make_shared<UniversalRenderPipelineAsset>();
    std::shared_ptr<Shader> lit = std::make_shared<Shader>();
    std::shared_ptr<CustomForwardRenderer> renderer;
    Light* light = nullptr;
    MeshRenderer* rock = nullptr;

    MainLightShadows() {
        resetSingletons();
        lit->name = "Lit";
        // The rock needs the second pass: the shadow map draws renderers by the ShadowCaster tag.
        lit->passes = {"UniversalForward", "ShadowCaster"};
        asset->supportsHDR = false;
        GameObject& sun = GameObject::create("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        light = &sun.addComponent<Light>();
        light->shadows = LightShadows::Hard;
        GameObject& r = GameObject::create("rock");
        rock = &r.addComponent<MeshRenderer>();
        rock->sharedMaterial = std::make_shared<Material>(lit);
        GameObject& cam = GameObject::create("game");
        cam.transform().setPosition({0, 5, -10});
        cam.addComponent<Camera>().orthographic = false;
        use();
    }
    ~MainLightShadows() override { resetSingletons(); }
    // Builds a fresh renderer, and with it fresh passes, then hands the asset to the pipeline
    // again. Call it after changing what a pass reads at creation; pass() refers to the newest
    // renderer from then on.
    void use() {
        renderer = std::make_shared<CustomForwardRenderer>();
        asset->renderers = {renderer};
        RenderPipeline::current().setAsset(asset);
    }
    // A missing camera is reported as a failure, and an empty record is returned so the caller's
    // next checks fail normally instead of dereferencing null. Ask again after each step, since
    // the record belongs to the last frame.
    const CameraRecord& record(const char* name = "game") {
        const CameraRecord* c = RenderPipeline::current().lastFrame().camera(name);
        EXPECT_NE(c, nullptr) << name;
        static const CameraRecord none;
        return c ? *c : none;
    }
    const CustomMainLightShadowCasterPass& pass() const { return *renderer->m_MainLightShadowCasterPass; }
};

TEST_F(MainLightShadows, TheNearPlaneIsAQuarterAtLeastOneTenthAndOneCascadeIsScaledBeyondIt) {
    // Near planes of 0.4 and less all reach the extraction as 0.1: the frame
    // of a 0.1 light is the unscaled one.
    light->shadowNearPlane = 0.1f;
    engine.step(0.1);
    ASSERT_NE(record().pass(kShadowPass), nullptr);
    // Copied, because the later frames of this test overwrite the pass's slices.
    const ShadowSliceData plain = pass().m_CascadeSlices[0];
    struct Case {
        // The extraction gets max(n / 4, 0.1). Where n is larger than that, the slice is scaled by
        // 1 + n: for 0.2 the quarter is 0.05, raised to 0.1, and the scale is 1.2. At 0.05 and 0.1
        // nothing lies beyond the extracted plane, so the scale stays 1.
        float n, extractedWith, scaledBy;
    } cases[] = {{0.05f, 0.1f, 1}, {0.1f, 0.1f, 1}, {0.2f, 0.1f, 1.2f}, {0.4f, 0.1f, 1.4f}};
    for (const Case& c : cases) {
        light->shadowNearPlane = c.n;
        engine.step(0.1);
        ASSERT_EQ(record().shadowExtractions.size(), 1u) << c.n;
        EXPECT_FLOAT_EQ(record().shadowExtractions[0].nearPlane, c.extractedWith) << c.n;
        EXPECT_EQ(record().shadowExtractions[0].light, "Sun");
        const ShadowSliceData& s = pass().m_CascadeSlices[0];
        EXPECT_TRUE(near(s.viewMatrix, plain.viewMatrix * scale(c.scaledBy))) << c.n;
        EXPECT_TRUE(near(s.shadowTransform, plain.shadowTransform * scale(c.scaledBy))) << c.n;
        // The scale goes into the view and the shadow transform; the projection must not carry it
        // a second time.
        EXPECT_TRUE(near(s.projectionMatrix, plain.projectionMatrix)) << c.n;
    }
    // Beyond 0.4 the quarter counts: 0.8 is extracted with 0.2 and scaled by 1.8
    // (the view's axes are 1.8 long where the light's own view keeps them 1).
    light->shadowNearPlane = 0.8f;
    engine.step(0.1);
    EXPECT_FLOAT_EQ(record().shadowExtractions.at(0).nearPlane, 0.2f);
    const Matrix4x4& v = pass().m_CascadeSlices[0].viewMatrix;
    // A pure rotation has columns of length 1, so the length of each column is the scale itself,
    // whichever way the light points.
    for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(std::hypot(v.at(0, col), v.at(1, col), v.at(2, col)), 1.8f, 1e-4f) << col;
}

TEST_F(MainLightShadows, TwoOrFourCascadesAreNeverScaled) {
    for (int cascades : {2, 4}) {
        asset->shadowCascadeCount = cascades;
        light->shadowNearPlane = 0.1f;
        engine.step(0.1);
        // Again a copy, taken at near plane 0.1, where even a single cascade would be unscaled.
        const auto plain = pass().m_CascadeSlices;
        // With one cascade this value would give a scale of 1.2, so equal matrices below show that
        // the scaling was left out.
        light->shadowNearPlane = 0.2f;
        engine.step(0.1);
        // One extraction per cascade, recorded in cascade order.
        ASSERT_EQ(record().shadowExtractions.size(), static_cast<std::size_t>(cascades));
        for (int c = 0; c < cascades; ++c) {
            const auto i = static_cast<std::size_t>(c);
            EXPECT_EQ(record().shadowExtractions[i].cascade, c);
            EXPECT_FLOAT_EQ(record().shadowExtractions[i].nearPlane, 0.1f);
            EXPECT_TRUE(near(pass().m_CascadeSlices[i].viewMatrix, plain[i].viewMatrix)) << cascades << c;
            EXPECT_TRUE(near(pass().m_CascadeSlices[i].shadowTransform, plain[i].shadowTransform));
        }
        // Two cascades lie side by side and need half the height of the 2048 map; four fill a two
        // by two grid and need all of it.
        EXPECT_EQ(pass().m_ShadowmapHeight, cascades == 2 ? 1024 : 2048);
        // The two keywords exclude each other: more than one cascade turns on the first, a single
        // one the second.
        EXPECT_TRUE(ShaderGlobals::current().IsKeywordEnabled("_MAIN_LIGHT_SHADOWS_CASCADE"));
        EXPECT_FALSE(ShaderGlobals::current().IsKeywordEnabled("_MAIN_LIGHT_SHADOWS"));
    }
}

TEST_F(MainLightShadows, TheMapIsTakenDrawnAndGivenBackEachFrame) {
    engine.step(0.1);
    const PassRecord* p = record().pass(kShadowPass);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->event, static_cast<int>(RenderPassEvent::BeforeRenderingShadows));
    const RenderCommand* map = named(*p, CustomMainLightShadowCasterPass::k_MainLightShadowmapTexture);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->kind, RenderCommandKind::GetTemporaryRT);
    EXPECT_EQ(map->descriptor.width, 2048);
    EXPECT_EQ(map->descriptor.depthBufferBits, 16);
    auto draws = of(*p, RenderCommandKind::DrawRenderers);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->destination.name, "_MainLightShadowmapTexture");
    EXPECT_EQ(draws[0]->passTags, std::vector<std::string>{"ShadowCaster"});
    // The rock is the only renderer in the scene, so one caster is drawn.
    EXPECT_EQ(draws[0]->count, 1);
    EXPECT_TRUE(ShaderGlobals::current().IsKeywordEnabled("_MAIN_LIGHT_SHADOWS"));
    // A shadow distance of 50 gives 50 x 50 = 2500.
    EXPECT_FLOAT_EQ(pass().m_MaxShadowDistance, 2500) << "the square of the shadow distance";
    expectBalanced();
}

TEST_F(MainLightShadows, AFailedExtractionOrNoShadowsDrawsNoMap) {
    // With its only caster switched off the extraction is attempted and recorded as failed. The
    // cases further down stop earlier and leave no extraction record at all.
    rock->shadowCastingMode = Renderer::ShadowCastingMode::Off;
    engine.step(0.1);
    EXPECT_EQ(record().pass(kShadowPass), nullptr);
    ASSERT_EQ(record().shadowExtractions.size(), 1u);
    EXPECT_FALSE(record().shadowExtractions[0].extracted);
    rock->shadowCastingMode = Renderer::ShadowCastingMode::On;
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    } cases[] = {
        {"light without shadows", [&] { light->shadows = LightShadows::None; },
         [&] { light->shadows = LightShadows::Hard; }},
        {"light switched off", [&] { light->setEnabled(false); }, [&] { light->setEnabled(true); }},
        {"asset without main-light shadows", [&] { asset->supportsMainLightShadows = false; },
         [&] { asset->supportsMainLightShadows = true; }},
        {"shadow distance 0", [&] { asset->shadowDistance = 0; }, [&] { asset->shadowDistance = 50; }},
    };
    // Each case is undone before the next, so each one alone has to be enough to stop the pass.
    for (const Case& c : cases) {
        c.set();
        engine.step(0.1);
        EXPECT_EQ(record().pass(kShadowPass), nullptr) << c.what;
        EXPECT_TRUE(record().shadowExtractions.empty()) << c.what;
        c.undo();
    }
    // With everything restored the pass has to come back, which shows that the cases left no
    // lasting state behind.
    engine.step(0.1);
    EXPECT_NE(record().pass(kShadowPass), nullptr);
    expectBalanced();
}

TEST_F(MainLightShadows, ADialogueCameraShadowsOnlyItsFirstUnit) {
    LayerNames::current().setName(12, "DialogueActor");
    // The renderer is rebuilt after the layer has its name, so the new pass can find it; the
    // camera is then put on that layer.
    use();
    GameObject::find("game")->setLayer(12);
    engine.step(0.1);
    ASSERT_NE(record().pass(kShadowPass), nullptr);
    // Stored squared like the usual distance, and 1 squared is still 1 instead of 2500.
    EXPECT_FLOAT_EQ(pass().m_MaxShadowDistance, 1);
    // The cascade's sphere reaches from the near clip plane to 1.
    EXPECT_LT(pass().m_CascadeSplitDistances[0].w, 1.5f);
}

TEST_F(MainLightShadows, TheBoxFilterIsForMobilesTheSwitchAndOpenGlEs3) {
    // The platform or the graphics API alone can ask for the filter: Android gets it even with
    // Vulkan, Linux gets it with OpenGLES3 but not with OpenGLES2 or OpenGLCore.
    struct Case {
        const char* platform;
        const char* api;
        bool box;
    } cases[] = {{"Linux", "Vulkan", false},      {"Linux", "OpenGLES3", true},  {"Linux", "OpenGLES2", false},
                 {"Android", "Vulkan", true},     {"IPhonePlayer", "Metal", true}, {"Linux", "Switch", true},
                 {"Linux", "OpenGLCore", false}};
    asset->supportsSoftShadows = true;
    light->shadows = LightShadows::Soft;
    // Half a texel of the 2048 map in UV units. Offsets 0 and 3 are opposite corners around the
    // sampled point, so they differ only in sign.
    const float half = 0.5f / 2048;
    for (const Case& c : cases) {
        engine.application().platform = c.platform;
        engine.device().graphicsDeviceType = c.api;
        EXPECT_EQ(CustomMainLightShadowCasterPass::SupportsBoxFilterForShadows(engine.application(), engine.device()),
                  c.box)
            << c.platform << " " << c.api;
        // The static check above reads the device directly; the pass keeps its answer in a member,
        // so each row needs a new pass.
        use();
        EXPECT_EQ(pass().m_SupportsBoxFilterForShadows, c.box);
        engine.step(0.1);
        const PassRecord* p = record().pass(kShadowPass);
        ASSERT_NE(p, nullptr);
        const RenderCommand* offset = named(*p, "_MainLightShadowOffset0");
        EXPECT_EQ(offset != nullptr, c.box) << c.platform << " " << c.api;
        if (offset) {
            EXPECT_EQ(offset->value, (Vector4{-half, -half, 0, 0}));
            EXPECT_EQ(named(*p, "_MainLightShadowOffset3")->value, (Vector4{half, half, 0, 0}));
        }
        ASSERT_NE(named(*p, "_MainLightShadowmapSize"), nullptr);
        // Soft shadows put 1 in the second number whether or not the box filter is used; the last
        // part of this test expects 0 there with soft shadows off in the asset.
        EXPECT_EQ(named(*p, "_MainLightShadowParams")->value, (Vector4{1, 1, 0, 0}));
        EXPECT_TRUE(ShaderGlobals::current().IsKeywordEnabled("_SHADOWS_SOFT"));
    }
    // The device is read when the pass is made, not at every frame.
    engine.device().graphicsDeviceType = "Vulkan";
    engine.application().platform = "Linux";
    use();
    // Switched after use(), so the pass keeps the answer it got for Vulkan and sends no offsets.
    engine.device().graphicsDeviceType = "OpenGLES3";
    engine.step(0.1);
    EXPECT_EQ(named(*record().pass(kShadowPass), "_MainLightShadowOffset0"), nullptr);
    // Without soft shadows in the asset there is nothing for the filter to offset.
    engine.device().graphicsDeviceType = "OpenGLES3";
    asset->supportsSoftShadows = false;
    use();
    engine.step(0.1);
    const PassRecord* p = record().pass(kShadowPass);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(named(*p, "_MainLightShadowOffset0"), nullptr);
    // The map size goes the same way as the offsets: it is sent for soft shadows only. The light
    // still asks for soft ones here, so the asset's setting overrules it.
    EXPECT_EQ(named(*p, "_MainLightShadowmapSize"), nullptr);
    EXPECT_EQ(named(*p, "_MainLightShadowParams")->value, (Vector4{1, 0, 0, 0}));
    EXPECT_FALSE(ShaderGlobals::current().IsKeywordEnabled("_SHADOWS_SOFT"));
}

} // namespace
} // namespace zq
