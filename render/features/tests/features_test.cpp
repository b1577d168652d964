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
