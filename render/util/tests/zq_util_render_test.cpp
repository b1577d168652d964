/*
 * Checks the ZqUtilRender functions against a running engine with packed test content: renderer
 * features, post-processing, temporary textures, the custom reflection map, fog and instanced
 * grass. Tests call a function and read the state it changed; where the effect shows up in drawing
 * or loading, frames are stepped first. Reflection maps load asynchronously, so requests can
 * overlap, and the hold counts show which maps are still kept. Missing targets such as an unknown
 * name, a null transform or an absent fog are expected to change nothing.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/cubemap.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/testing/test_files.h"
#include "render/instancing/renderer_manager.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/fog_of_war.h"
#include "render/features/full_scene_tint.h"
#include "render/features/testing/fog_test_areas.h"
#include "render/features/vad_gpu_instance_group.h"
#include "render/util/zq_util_render.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/testing/packed_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace zq {
namespace {

using R = ZqUtilRender;
using AAM = AddressableAssetManager;

// Installs its own pipeline asset with one renderer, which the tests reach through the renderer
// member to add features. engine stays null until SetUp has started the content.
struct UtilRender : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"util_render"};
    Engine* engine = nullptr;
    std::shared_ptr<CustomForwardRenderer> renderer = std::make_shared<CustomForwardRenderer>();
    void SetUp() override {
        resetSingletons();
        // Added before start(), which brings up the engine. The maps differ in width, 2 for day
        // and 4 for night, and the reflection test tells them apart by that.
        for (const char* sky : {"sky_day", "sky_night"})
            content.add(
                std::string("Cubemap/") + sky + ".cubemap.png",
                test_support::readText(std::string(ZQ_CONTENT_FIXTURE) + "/loose/" + sky + ".cubemap.png"));
        engine = &content.start();
        GameObject::create("main").addComponent<ZqResMgr>();
        auto asset = std::make_shared<UniversalRenderPipelineAsset>();
        asset->renderers.push_back(renderer);
        RenderPipeline::current().setAsset(asset);
    }
    void TearDown() override { resetSingletons(); }
    // Nothing here keeps names unique, so two calls with one name give two features in the order
    // they were added.
    std::shared_ptr<RenderObjects> objects(const std::string& name) {
        auto f = std::make_shared<RenderObjects>();
        f->name = name;
        renderer->AddRendererFeature(f);
        return f;
    }
    // Gives asynchronous loads time to finish, or renders a single frame when n is 1.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(1.0 / 30);
    }
};

TEST_F(UtilRender, FeaturesByName) {
    auto a = objects("Highlight");
    auto b = objects("Highlight");
    R::SetRenderFeature("Highlight", false);
    EXPECT_FALSE(a->isActive());
    EXPECT_TRUE(b->isActive()) << "only the first of the name";
    // An unknown name is ignored without an exception.
    R::SetRenderFeature("Nothing", false);
    R::SetRenderFeatureEvent("Highlight", 548);
    EXPECT_EQ(static_cast<int>(a->settings.Event), 548);
    EXPECT_EQ(static_cast<int>(b->settings.Event), 548) << "every feature of the name";

    auto tint = std::make_shared<FullSceneTint>();
    tint->name = "Highlight";
    renderer->AddRendererFeature(tint);
    try {
        // The tint sits behind two features that would accept the event. They keep 548 instead of
        // taking 300, so the kinds are checked before anything is written.
        R::SetRenderFeatureEvent("Highlight", 300);
        FAIL() << "a feature of another kind is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SetRenderFeatureEvent: the feature \"Highlight\" is a FullSceneTint, not a "
                               "render-objects feature");
    }
    EXPECT_EQ(static_cast<int>(a->settings.Event), 548) << "none changes";
}

TEST_F(UtilRender, ASwitchedOffFeatureLeavesTheNextFrameAnUnknownNameChangesNothing) {
    auto tint = std::make_shared<FullSceneTint>();
    tint->name = "FullSceneTint";
    renderer->AddRendererFeature(tint);
    auto clouds = std::make_shared<CloudShadowFeature>();
    clouds->name = "CloudShadow";
    renderer->AddRendererFeature(clouds);
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    // Renders a fresh frame on each call, so the list reflects the features as they are switched
    // at that moment.
    auto passes = [&] {
        frames(1);
        std::vector<std::string> out;
        for (const auto& p : RenderPipeline::current().lastFrame().camera("Main Camera")->passes)
            out.push_back(p.name);
        return out;
    };
    const auto all = passes();
    EXPECT_NE(std::find(all.begin(), all.end(), "FullSceneTint"), all.end());
    R::SetRenderFeature("Nothing", false);
    EXPECT_EQ(passes(), all);
    R::SetRenderFeature("FullSceneTint", false);
    const auto fewer = passes();
    EXPECT_EQ(std::find(fewer.begin(), fewer.end(), "FullSceneTint"), fewer.end());
    // A control: the other feature's pass is still there, so the frame was rendered and lost just
    // the named one.
    EXPECT_NE(std::find(fewer.begin(), fewer.end(), "CloudShadow"), fewer.end());
    R::SetRenderFeature("FullSceneTint", true);
    // Equal lists also mean that the pass is back at its old place in the order.
    EXPECT_EQ(passes(), all);
}

TEST_F(UtilRender, PostProcessingLayersAndTheirAntialiasing) {
    GameObject& cam = GameObject::create("Main Camera");
    auto& layer = cam.addComponent<PostProcessLayer>();
    R::SetPostProcessing(&cam.transform(), false);
    EXPECT_FALSE(layer.enabled());
    R::SetPostProcessing(&cam.transform(), true);
    EXPECT_TRUE(layer.enabled());
    // Set to false first, so that the true below has to come from the FXAA call.
    layer.stopNaNPropagation = false;
    R::SetPostProcessingFXAA(&cam.transform(), true);
    EXPECT_EQ(layer.antialiasingMode, PostProcessLayer::Antialiasing::FastApproximateAntialiasing);
    EXPECT_TRUE(layer.fastApproximateAntialiasing.fastMode);
    EXPECT_TRUE(layer.fastApproximateAntialiasing.keepAlpha);
    EXPECT_TRUE(layer.stopNaNPropagation);
    R::SetPostProcessingFXAA(&cam.transform(), false);
    EXPECT_EQ(layer.antialiasingMode, PostProcessLayer::Antialiasing::None);
    // A null transform and an object without a layer are both tolerated.
    R::SetPostProcessing(nullptr, true);
    R::SetPostProcessingFXAA(&GameObject::create("bare").transform(), true);
}

TEST_F(UtilRender, TemporaryTexturesForTheScripts) {
    auto rt = R::GetRenderTexture(256, 128, 24);
    EXPECT_EQ(rt->format(), RenderTextureFormat::ARGB32);
    EXPECT_FALSE(rt->descriptor().useMipMap);
    EXPECT_FALSE(rt->descriptor().autoGenerateMips);
    EXPECT_EQ(rt->depth(), 24);
    // The contents are discarded once as the texture is handed out, so a caller cannot count on
    // finding earlier pixels.
    EXPECT_EQ(rt->discardCount(), 1);
    // 16385 is one over the limit of 16384; 0 and -4 fall below the minimum of 1.
    for (auto [w, h] : {std::pair{0, 10}, {10, 16385}, {-4, -4}})
        EXPECT_THROW(R::GetRenderTexture(w, h, 0), std::invalid_argument) << w << "x" << h;
    R::ReleaseRT(nullptr);
    R::ReleaseRT(rt);
    // The null release is silent, and the repeated one warns without taking the balance below 0.
    R::ReleaseRT(rt);
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "the second release";
}

TEST_F(UtilRender, TheLatestReflectionWinsAndOneMapIsHeld) {
    auto& settings = RenderSettings::current();
    // Three requests are made before a map arrives. sky_day is asked for both first and last, so a
    // count of 1 below shows that the first request gave its hold back.
    R::SetCustomReflection("sky_day");
    R::SetCustomReflection("sky_night");
    R::SetCustomReflection("sky_day");
    EXPECT_EQ(settings.environmentUpdates(), 3) << "right after each request";
    EXPECT_FALSE(settings.customReflection) << "they arrive later";
    frames(3);
    ASSERT_TRUE(settings.customReflection);
    EXPECT_EQ(settings.customReflection->width, 2);
    EXPECT_EQ(settings.defaultReflectionMode, DefaultReflectionMode::Custom);
    EXPECT_EQ(AAM::CountOf("Cubemap/sky_day"), 1) << "the older request's hold went back when it came";
    EXPECT_EQ(AAM::CountOf("Cubemap/sky_night"), 0);
    // Three updates from the requests plus one when the winning map is set; the two superseded
    // loads add none.
    EXPECT_EQ(settings.environmentUpdates(), 4) << "again once the map is set";

    R::SetCustomReflection("sky_night");
    frames(3);
    EXPECT_EQ(settings.customReflection->width, 4);
    EXPECT_EQ(AAM::CountOf("Cubemap/sky_day"), 0) << "the map it replaced";
    EXPECT_EQ(AAM::CountOf("Cubemap/sky_night"), 1);
    // The failed load neither clears the reflection nor releases sky_night, which is still in use.
    R::SetCustomReflection("no_such_sky");
    frames(3);
    EXPECT_EQ(settings.customReflection->width, 4) << "a map that fails leaves the reflection";
    EXPECT_EQ(AAM::CountOf("Cubemap/sky_night"), 1);

    R::SetUIActorRenderSettings();
    EXPECT_EQ(settings.ambientMode, AmbientMode::Flat);
    EXPECT_EQ(settings.ambientSkyColor, (Color{1, 1, 1, 1}));
}

TEST_F(UtilRender, FogGrassAndGpuAnimationRows) {
    R::ClearLandFog({3}); // no fog of war: nothing
    auto mask = testing_fog::maskShader();
    auto& fog = testing_fog::land(testing_fog::library());
    // Clearing adds to what is open: 18 to 21 were open already and stay so.
    R::ClearLandFog({3, 7});
    EXPECT_EQ(testing_fog::open(fog), (std::vector<int>{3, 7, 18, 19, 20, 21}));
    // Replaces the whole set, unlike clearing, so the six areas open before are closed and 2 alone
    // remains.
    R::RestLandFog({2});
    EXPECT_EQ(testing_fog::open(fog), (std::vector<int>{2}));
    R::SelectLandFog(7);
    EXPECT_TRUE(fog.isSelecting);
    R::CancelSelectLandFog();
    EXPECT_FALSE(fog.isSelecting);
    EXPECT_FLOAT_EQ(fog.m_unlockingParam.x, -1);

    GameObject& field = GameObject::create("field");
    auto& a = field.addComponent<VAD_GPUInstanceGroup>();
    auto& child = GameObject::create("patch", &field.transform()).addComponent<VAD_GPUInstanceGroup>();
    R::OpenGpuInstancGrass(&field.transform(), false);
    EXPECT_FALSE(a.enabled());
    EXPECT_TRUE(child.enabled()) << "the object itself, not its children";
    R::OpenGpuInstancGrass(nullptr, false);

    // The flag outlives the objects made here; resetSingletons in TearDown puts it back for the
    // next test.
    R::SetGPUSkinningIgnoreTimeScale(true);
    EXPECT_TRUE(EasyGPUInstancing::RendererManager::ignoreTimeScale());
}

} // namespace
} // namespace zq
