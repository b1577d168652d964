/*
 * Runs the custom forward renderer over whole frames and reads back which passes each camera got,
 * in what order and what they drew. The fixture sets up a pipeline asset holding that renderer,
 * one rock, a sun with hard shadows and a camera. Each test then changes the asset, the lights or
 * the cameras, steps the engine and looks at the record of the last frame. Shader keywords are
 * global and carry over from frame to frame, so they are checked apart from the passes.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader.h"
#include "platform/render/shader_globals.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/tests/pass_reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace testing_passes;
using ::testing::ElementsAre;

struct ForwardPasses : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<UniversalRenderPipelineAsset> asset = std::make_shared<UniversalRenderPipelineAsset>();
    std::shared_ptr<CustomForwardRenderer> renderer = std::make_shared<CustomForwardRenderer>();
    std::shared_ptr<Shader> lit = std::make_shared<Shader>();
    Light* sun = nullptr;

    ForwardPasses() {
        resetSingletons();
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        asset->supportsHDR = false;
        asset->renderers = {renderer};
        RenderPipeline::current().setAsset(asset);
        lit->name = "Lit";
        // The pass names decide where the rock is drawn: DepthOnly, for one, is the tag by which
        // the depth prepass picks it up.
        lit->passes = {"UniversalForward", "ShadowCaster", "DepthOnly"};
        auto& rock = GameObject::create("rock").addComponent<MeshRenderer>();
        rock.sharedMaterial = std::make_shared<Material>(lit);
        GameObject& s = GameObject::create("Sun");
        s.transform().setEulerAngles({50, 0, 0});
        sun = &s.addComponent<Light>();
        sun->shadows = LightShadows::Hard;
        GameObject::create("game").addComponent<Camera>();
    }
    ~ForwardPasses() override { resetSingletons(); }
    Light& spot(const std::string& name, LightShadows shadows = LightShadows::Hard) {
        auto& l = GameObject::create(name).addComponent<Light>();
        l.type = LightType::Spot;
        l.shadows = shadows;
        return l;
    }
    // Falls back to an empty record, so a missing camera fails the test without a null being
    // followed. The fallback is static because a reference to it is returned.
    const CameraRecord& record(const char* name = "game") {
        const CameraRecord* c = RenderPipeline::current().lastFrame().camera(name);
        EXPECT_NE(c, nullptr) << name;
        static const CameraRecord none;
        return c ? *c : none;
    }
    // Keeps the order in which the passes were recorded, so a comparison checks their sequence as
    // well as their presence.
    std::vector<std::string> passNames(const char* name = "game") {
        std::vector<std::string> out;
        for (const auto& p : record(name).passes) out.push_back(p.name);
        return out;
    }
};

TEST_F(ForwardPasses, EveryStandardPassInThePipelinesOrder) {
    // Held in a local for the whole test so that the renderer can find the shader; the overlay
    // test goes without it and gets an error logged.
    const auto sampling = testing_shaders::hiddenShader(CustomForwardRenderer::kSamplingShader, {""});
    // Each setting brings in a pass: the depth texture the prepass, the opaque texture the colour
    // copy, the additional shadows together with the lamp their caster pass, and the skybox the
    // sky.
    asset->supportsCameraDepthTexture = true;
    asset->supportsCameraOpaqueTexture = true;
    asset->supportsAdditionalLightShadows = true;
    spot("lamp");
    RenderSettings::current().skybox = std::make_shared<Material>(Shader::Named("Skybox/Procedural"));
    engine.step(0.1);
    EXPECT_THAT(passNames(),
                ElementsAre("CreateCameraRenderTarget", "CustomMainLightShadowCasterPass",
                            "AdditionalLightsShadowCasterPass", "DepthPrepass", "DrawOpaqueObjects", "DrawSkybox",
                            "CopyColor", "DrawTransparentObjects", "FinalBlit", "FinishRendering"));
    const auto& passes = record().passes;
    // Starts by comparing the second pass with the third and stops before the last, so
    // CreateCameraRenderTarget and FinishRendering stay out of the comparison. Events may be equal
    // but must not go down.
    for (std::size_t i = 2; i + 1 < passes.size(); ++i)
        EXPECT_LE(passes[i - 1].event, passes[i].event) << passes[i].name;
    const PassRecord& sky = *record().pass("DrawSkybox");
    ASSERT_EQ(of(sky, RenderCommandKind::DrawMesh).size(), 1u);
    EXPECT_EQ(of(sky, RenderCommandKind::DrawMesh)[0]->shader, "Skybox/Procedural");
    EXPECT_EQ(of(sky, RenderCommandKind::DrawMesh)[0]->destination.name, CustomForwardRenderer::kCameraColorTexture);
    // The copy is made after the sky and before the transparent objects, so the opaque texture
    // holds the first and none of the second.
    const auto copy = of(*record().pass("CopyColor"), RenderCommandKind::Blit);
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->source.name, CustomForwardRenderer::kCameraColorTexture);
    EXPECT_EQ(copy[0]->destination.name, CustomForwardRenderer::kCameraOpaqueTexture);
    expectBalanced();
}

TEST_F(ForwardPasses, TheDepthPrepassDrawsTheOpaqueDepthAtTheCamerasSize) {
    Camera* cam = RenderPipeline::current().cameras().at(0);
    // Here the camera itself asks for the depth while the asset's setting is left alone, so going
    // back to None is enough to make the pass disappear.
    cam->depthTextureMode = Camera::DepthTextureDepth;
    engine.step(0.1);
    const PassRecord* p = record().pass("DepthPrepass");
    ASSERT_NE(p, nullptr);
    const RenderCommand* depth = named(*p, "_CameraDepthTexture");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->descriptor.width, 1080);
    EXPECT_EQ(depth->descriptor.height, 1920);
    EXPECT_EQ(depth->descriptor.depthBufferBits, 32);
    auto draws = of(*p, RenderCommandKind::DrawRenderers);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->passTags, std::vector<std::string>{"DepthOnly"});
    EXPECT_EQ(draws[0]->destination.name, "_CameraDepthTexture");
    // The rock is the only renderer in the scene.
    EXPECT_EQ(draws[0]->count, 1);
    expectBalanced();
    cam->depthTextureMode = Camera::DepthTextureNone;
    engine.step(0.1);
    EXPECT_EQ(record().pass("DepthPrepass"), nullptr);
}

TEST_F(ForwardPasses, AnOverlayDrawsNoPrepassSkyOrCopy) {
    asset->supportsCameraDepthTexture = true;
    asset->supportsCameraOpaqueTexture = true;
    RenderSettings::current().skybox = std::make_shared<Material>(Shader::Named("Skybox/Procedural"));
    GameObject& o = GameObject::create("overlay");
    o.addComponent<UniversalAdditionalCameraData>().renderType = CameraRenderType::Overlay;
    Camera& overlay = o.addComponent<Camera>();
    // An overlay is rendered through the stack of a base camera, so it has to be put on the stack
    // of "game" to get a record at all.
    GameObject::find("game")->addComponent<UniversalAdditionalCameraData>().cameraStack.push_back(
        Ref<Camera>(&overlay));
    engine.step(0.1);
    // An overlay draws on top of what its base camera has made, so creating the target and the
    // final blit are left to the base, along with the sky and the copy.
    for (const char* p : {"DepthPrepass", "DrawSkybox", "CopyColor", "CreateCameraRenderTarget", "FinalBlit"})
        EXPECT_EQ(record("overlay").pass(p), nullptr) << p;
    EXPECT_NE(record("game").pass("DrawSkybox"), nullptr);
    // The sampling shader is missing: said once, the copy made without it.
    engine.step(0.1);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("Missing shader. CustomForwardRenderer"));
    EXPECT_NE(record("game").pass("CopyColor"), nullptr);
    expectBalanced();
}

TEST_F(ForwardPasses, ShadowedSpotLightsShareOneAtlas) {
    asset->supportsAdditionalLightShadows = true;
    for (int i = 0; i < 5; ++i) spot("lamp" + std::to_string(i));
    // These two must take no tile: one casts no shadows and the other is a point light, so five of
    // the seven lights added here count.
    spot("unshadowed", LightShadows::None);
    GameObject::create("bulb").addComponent<Light>().type = LightType::Point;
    engine.step(0.1);
    const PassRecord* p = record().pass("AdditionalLightsShadowCasterPass");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(renderer->m_AdditionalLightsShadowCasterPass->shadowedLights().size(), 5u);
    // Tiles of 1024 would fit only four times into an atlas of 2048, so five lights bring the side
    // down to 512, which has room for sixteen.
    EXPECT_EQ(renderer->m_AdditionalLightsShadowCasterPass->tileResolution(), 512) << "five tiles of 2048";
    EXPECT_EQ(of(*p, RenderCommandKind::DrawRenderers).size(), 5u);
    EXPECT_TRUE(ShaderGlobals::current().IsKeywordEnabled("_ADDITIONAL_LIGHT_SHADOWS"));
    // Twenty shadowed spots are asked for now; the list is held at the limit and the frame still
    // runs and balances.
    for (int i = 5; i < 20; ++i) spot("lamp" + std::to_string(i));
    engine.step(0.1);
    EXPECT_EQ(renderer->m_AdditionalLightsShadowCasterPass->shadowedLights().size(),
              static_cast<std::size_t>(AdditionalLightsShadowCasterPass::kMaxShadowedLights));
    expectBalanced();
}

TEST_F(ForwardPasses, AFrameWithoutAShadowMapSwitchesItsKeywordsOff) {
    asset->supportsAdditionalLightShadows = true;
    spot("lamp");
    auto& globals = ShaderGlobals::current();
    // This frame shows the keywords switched on first, as finding them off later would otherwise
    // prove nothing.
    engine.step(0.1);
    EXPECT_TRUE(globals.IsKeywordEnabled("_MAIN_LIGHT_SHADOWS"));
    EXPECT_TRUE(globals.IsKeywordEnabled("_ADDITIONAL_LIGHT_SHADOWS"));
    // Takes both shadow passes from the camera while the lights go on asking for shadows. A
    // keyword stays on until something switches it off, so without that the shaders would go on
    // sampling shadow maps this frame did not draw.
    GameObject::find("game")->addComponent<UniversalAdditionalCameraData>().renderShadows = false;
    engine.step(0.1);
    EXPECT_EQ(record().pass("CustomMainLightShadowCasterPass"), nullptr);
    EXPECT_EQ(record().pass("AdditionalLightsShadowCasterPass"), nullptr);
    EXPECT_FALSE(globals.IsKeywordEnabled("_MAIN_LIGHT_SHADOWS"));
    EXPECT_FALSE(globals.IsKeywordEnabled("_MAIN_LIGHT_SHADOWS_CASCADE"));
    EXPECT_FALSE(globals.IsKeywordEnabled("_ADDITIONAL_LIGHT_SHADOWS"));
}

} // namespace
} // namespace zq
