/*
 * Steps the engine with a CustomForwardRenderer installed in the pipeline asset and reads back
 * what the pipeline recorded for each camera, mainly its shadow distance and whether shadow
 * casters were kept. The fixture shares the asset with the pipeline, so a test can change the
 * asset or a camera between steps and see the effect in the next frame. Cameras are found again by
 * game object name, so names within a test have to differ. The last test steps no frame and
 * inspects a renderer built from its data object.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/layer_mask.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/custom_forward_renderer_data.h"
#include "render/features/custom_render_objects.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct ForwardRenderer : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<UniversalRenderPipelineAsset> asset = std::make_shared<UniversalRenderPipelineAsset>();
    // The members are already built when this body runs, and the reset in the destructor runs
    // before they are destroyed.
    ForwardRenderer() { resetSingletons(); }
    ~ForwardRenderer() override { resetSingletons(); }
    void use(std::shared_ptr<CustomForwardRenderer> r) {
        asset->renderers = {std::move(r)};
        RenderPipeline::current().setAsset(asset);
    }
    Camera& camera(const char* name, int layer) {
        GameObject& go = GameObject::create(name);
        go.setLayer(layer);
        return go.addComponent<Camera>();
    }
    // A camera that was not recorded fails the expectation but yields an empty record, so the
    // checks after it still run instead of reading through null.
    const CameraRecord& record(const char* name) {
        const CameraRecord* c = RenderPipeline::current().lastFrame().camera(name);
        EXPECT_NE(c, nullptr) << name;
        static const CameraRecord none;
        return c ? *c : none;
    }
};

TEST_F(ForwardRenderer, ADialogueCameraKeepsShadowCastersOnlyWithinOneUnit) {
    // Named before the renderer is made; otherwise the renderer would hold -1 for the layer and
    // this camera would get 50 like the other.
    LayerNames::current().setName(12, "DialogueActor");
    use(std::make_shared<CustomForwardRenderer>());
    camera("dialogue", 12).depth = 1;
    camera("game", 0);
    engine.step(0.1);
    EXPECT_TRUE(record("dialogue").shadowCasters);
    EXPECT_FLOAT_EQ(record("dialogue").shadowDistance, 1);
    EXPECT_FLOAT_EQ(record("game").shadowDistance, 50);
}

TEST_F(ForwardRenderer, WithoutADialogueLayerNoCameraIsAffected) {
    auto renderer = std::make_shared<CustomForwardRenderer>();
    EXPECT_EQ(renderer->Layer_DialogueActor, -1);
    use(renderer);
    camera("on twelve", 12);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(record("on twelve").shadowDistance, 50);
    // The layer is looked up when the renderer is made, not later.
    LayerNames::current().setName(12, "DialogueActor");
    engine.step(0.1);
    EXPECT_FLOAT_EQ(record("on twelve").shadowDistance, 50);
}

TEST_F(ForwardRenderer, ShadowCastersAreCulledOutWithoutShadowsOrDistance) {
    // The kept distance is the smaller of the asset's distance and the far plane, so 50 against 20
    // gives 20. It is 0 when neither kind of light has shadows.
    struct Case {
        bool main, additional;
        float distance, far;
        bool casters;
        float kept;
    } cases[] = {
        {true, false, 50, 1000, true, 50},
        {false, true, 50, 1000, true, 50},
        {false, false, 50, 1000, false, 0},
        {true, false, 0, 1000, false, 0},
        {true, false, 50, 20, true, 20},
    };
    use(std::make_shared<CustomForwardRenderer>());
    Camera& cam = camera("game", 0);
    // One camera and one asset serve all rows, so each row sets all four inputs and inherits
    // nothing from the row before.
    for (const Case& c : cases) {
        asset->supportsMainLightShadows = c.main;
        asset->supportsAdditionalLightShadows = c.additional;
        asset->shadowDistance = c.distance;
        cam.farClipPlane = c.far;
        engine.step(0.1);
        EXPECT_EQ(record("game").shadowCasters, c.casters) << c.main << c.additional << c.distance;
        EXPECT_FLOAT_EQ(record("game").shadowDistance, c.kept);
    }
}

TEST_F(ForwardRenderer, TheDataAssetHandsItsFlagAndFeaturesToTheRenderer) {
    CustomForwardRendererData data;
    EXPECT_FALSE(CustomForwardRendererData{}.isUseCustomTarget());
    data.m_isUseCustomTarget = true;
    auto objects = std::make_shared<CustomRenderObjects>();
    data.rendererFeatures.push_back(objects);
    auto renderer = data.Create();
    EXPECT_TRUE(renderer->m_isUseCustomTarget);
    ASSERT_EQ(renderer->GetRendererFeatures().size(), 1u);
    EXPECT_NE(objects->pass(), nullptr) << "created as it joined";
    EXPECT_FALSE(CustomForwardRenderer().m_isUseCustomTarget);
}

} // namespace
} // namespace zq
