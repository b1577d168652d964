#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_pipeline.h"
#include "render/features/command_draw_fur.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/draw_volumetric_cloud.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Features : ::testing::Test {
    LogCapture log;
    Engine engine;
    Features() { resetSingletons(); }
    ~Features() override { resetSingletons(); }
    ZqGfxMgr& gfx(int level, int bits) {
        auto& g = GameObject::create("main").addComponent<ZqGfxMgr>();
        ZqGfxMgr::SetInstance(&g);
        g.qualityLevel = level;
        g.gfxEffectTypeFlag = bits;
        return g;
    }
};

TEST_F(Features, TheCloudFollowsItsBitsAndGivesItsLightSoftShadowsOnlyAtLevelTwo) {
    auto& g = gfx(2, VolumetricCloud | NgssSoftShadow);
    auto& sun = GameObject::create("sun").addComponent<Light>();
    GameObject& cloudObject = GameObject::create("cloud");
    auto& cloud = cloudObject.addComponent<DrawVolumetricCloud>();
    cloud.castShadows = true;
    cloud.mainLight = sun;
    cloud.quad = std::make_shared<Mesh>();
    cloud.quad->name = "quad";
    cloud.material = std::make_shared<Material>(Shader::Named("Cloud"));
    engine.step(0.1);
    EXPECT_TRUE(cloud.enabled());
    EXPECT_EQ(sun.shadows, LightShadows::Soft);
    EXPECT_TRUE(sun.softShadowFilter);
    engine.step(0.1);
    auto draws = RenderPipeline::current().lastFrame().commands(RenderCommandKind::DrawMeshInstanced);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->count, 32);

    g.SetGfxEffect(NgssSoftShadow, false);
    EXPECT_EQ(sun.shadows, LightShadows::Soft);
    EXPECT_FALSE(sun.softShadowFilter) << "the filter follows bit 256";
    g.qualityLevel = 3;
    g.SetGfxEffect(NgssSoftShadow, true);
    EXPECT_EQ(sun.shadows, LightShadows::None) << "soft shadows only at level 2";
    EXPECT_FALSE(sun.softShadowFilter);
    g.SetGfxEffect(VolumetricCloud, false);
    EXPECT_FALSE(cloud.enabled());
    g.SetGfxEffect(VolumetricCloud, true);
    EXPECT_TRUE(cloud.enabled()) << "switched on again by the next 2101";

    destroyImmediate(g.gameObject());
    cloud.Check();
    EXPECT_FALSE(cloud.enabled()) << "no quality manager: off";
    destroyImmediate(cloudObject);
    ZqEventMgr::Instance().SendEvent(2101);
}

TEST_F(Features, FurDrawsOnlyAboveLevelOne) {
    for (int level : {-1, 0, 1, 2, 3}) {
        resetSingletons();
        auto& g = gfx(level, 0);
        auto& body = GameObject::create("cat").addComponent<MeshRenderer>();
        auto& fur = body.gameObject().addComponent<CommandDrawFur>();
        fur.target = body;
        fur.shellCount = 4;
        fur.furMaterial = std::make_shared<Material>(Shader::Named("Fur"));
        engine.step(0.1);
        engine.step(0.1);
        EXPECT_EQ(fur.enabled(), level > 1) << level;
        EXPECT_EQ(RenderPipeline::current().lastFrame().commands(RenderCommandKind::DrawRenderer).size(),
                  level > 1 ? 4u : 0u)
            << level;
        destroyImmediate(body.gameObject());
        destroyImmediate(g.gameObject());
    }
    GameObject& lone = GameObject::create("lone");
    auto& fur = lone.addComponent<CommandDrawFur>();
    engine.step(0.1);
    EXPECT_FALSE(fur.enabled()) << "without a quality manager";
}

TEST_F(Features, TheForwardRendererHandsOutItsLiveFeatureList) {
    auto renderer = std::make_shared<CustomForwardRenderer>();
    auto fog = std::make_shared<RenderObjects>();
    fog->name = "FogOfWar";
    renderer->AddRendererFeature(fog);
    renderer->GetRendererFeatures().at(0)->SetActive(false);
    EXPECT_FALSE(fog->isActive());
    EXPECT_EQ(renderer->GetRendererFeatures().size(), 1u);
}

} // namespace
} // namespace zq
