/*
 * Runs one Lua script that calls a series of ZqUtil render functions and checks their effect on
 * engine objects, render settings, fog and temporary textures. The fixture registers the Lua
 * modules and builds the objects that the script looks up by name. The script runs twice, first on
 * the main Lua thread and then inside a coroutine, and some state is put back after a run so that
 * the next has to change it again.
 */
#include "core/common/singleton_registry.h"
#include "core/util/lua/util_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_globals.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/instancing/renderer_manager.h"
#include "render/features/fog_of_war.h"
#include "render/features/testing/fog_test_areas.h"
#include "render/features/vad_gpu_instance_group.h"
#include "render/util/lua/render_util_lua.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Members are built in this order before the constructor body runs, so the engine and the Lua
// state already exist when registration starts.
struct RenderUtilLua : ::testing::Test {
    LogCapture log;
    Engine engine;
    lua::LuaState s;
    std::shared_ptr<Shader> mask = testing_fog::maskShader();
    std::shared_ptr<RenderObjects> feature = std::make_shared<RenderObjects>();
    RenderUtilLua() {
        resetSingletons();
        registerEngineLua(s);
        registerRenderLua(s);
        registerUtilLua(s);
        // Comes last, because it adds to a table and uses types that the registrations before it
        // set up.
        registerRenderUtilLua(s);
        // The script finds the feature by this name.
        feature->name = "Outline";
        RenderPipeline::current().asset()->GetRenderer(0)->AddRendererFeature(feature);
        GameObject::create("Main Camera").addComponent<PostProcessLayer>();
        testing_fog::land(testing_fog::library());
        GameObject::create("grass").addComponent<VAD_GPUInstanceGroup>();
    }
    // Runs while the engine and the Lua state are still alive; members are destroyed after this
    // body.
    ~RenderUtilLua() override { resetSingletons(); }
};

// size is read while the texture is held, so its last number, the balance, is 1; after the release
// the balance is 0. RestLandFog({}) closes the areas open at the start before 3 and 7 are opened.
// The closing pcall asks for width 0 and so yields false and the error text.
constexpr const char* kScript = R"(
    local cam = GameObject.Find("Main Camera").transform
    ZqUtil.SetRenderFeature("Outline", false)
    ZqUtil.SetRenderFeatureEvent("Outline", 548)
    ZqUtil.SetPostProcessing(cam, false)
    ZqUtil.SetPostProcessingFXAA(cam, true)
    local rt = ZqUtil.GetRenderTexture(64, 64, 0)
    local size = rt.width .. " " .. rt.format .. " " .. RenderTexture.temporaryBalance
    ZqUtil.ReleaseRT(rt)
    ZqUtil.ReleaseRT(nil)
    ZqUtil.SetNgssShadow(cam, true)
    ZqUtil.SetUIActorRenderSettings()
    ZqUtil.RestLandFog({})
    ZqUtil.ClearLandFog({3, 7})
    ZqUtil.SelectLandFog(2)
    ZqUtil.CancelSelectLandFog()
    ZqUtil.OpenGpuInstancGrass(GameObject.Find("grass").transform, false)
    ZqUtil.SetGPUSkinningIgnoreTimeScale(true)
    local ok, err = pcall(ZqUtil.GetRenderTexture, 0, 64, 0)
    return size .. "|" .. RenderTexture.temporaryBalance .. "|" .. tostring(ok) .. "|" .. tostring(err)
)";

TEST_F(RenderUtilLua, TheRowsJoinZqUtilAndWorkFromACoroutine) {
    for (bool inCoroutine : {false, true}) {
        // The coroutine yields the script's result, so resume hands it back as out. This run
        // catches bindings that would use the main thread's stack instead of the caller's.
        auto r = inCoroutine
                     ? s.doString(std::string("local f = function() ") + kScript +
                                  " end\n local co = coroutine.create(function() coroutine.yield(f()) end)\n"
                                  " local ok, out = coroutine.resume(co)\n assert(ok, out)\n return out")
                     : s.doString(kScript);
        ASSERT_EQ(r.size(), 1u);
        const std::string out = r[0].toString();
        // Cuts off the error text at the last |, leaving the parts with fixed content.
        EXPECT_EQ(out.substr(0, out.rfind('|')), "64 ARGB32 1|0|false") << inCoroutine;
        EXPECT_NE(out.find("is not within 1 to 16384 a side"), std::string::npos) << out;
        EXPECT_FALSE(feature->isActive());
        EXPECT_EQ(static_cast<int>(feature->settings.Event), 548);
        auto* layer = GameObject::find("Main Camera")->getComponent<PostProcessLayer>();
        EXPECT_FALSE(layer->enabled());
        EXPECT_EQ(layer->antialiasingMode, PostProcessLayer::Antialiasing::FastApproximateAntialiasing);
        EXPECT_EQ(RenderSettings::current().ambientMode, AmbientMode::Flat);
        FogOfWar& fog = *FogOfWar::instance();
        EXPECT_EQ(testing_fog::open(fog), (std::vector<int>{3, 7})) << "reset, then 3 and 7 opened";
        // y keeps the 1 from the selection while the cancel puts x at -1, so both calls leave a
        // trace.
        EXPECT_FLOAT_EQ(fog.m_unlockingParam.y, 1) << "selected";
        EXPECT_FALSE(fog.isSelecting) << "then cancelled";
        EXPECT_FLOAT_EQ(fog.m_unlockingParam.x, -1);
        EXPECT_FLOAT_EQ(fog.SelectColor.a, 0);
        EXPECT_EQ(ShaderGlobals::current().textures.at("_fogUnlockingTex"), nullptr);
        // Leaves 18 open and y at 0, so the next run has to close the one and set the other again.
        fog.ResetFog({18});
        fog.m_unlockingParam = {-1, 0, 0, 0};
        EXPECT_FALSE(GameObject::find("grass")->getComponent<VAD_GPUInstanceGroup>()->enabled());
        EXPECT_TRUE(EasyGPUInstancing::RendererManager::ignoreTimeScale());
        // The feature and the time scale flag go back as well, or the second run's checks on them
        // would pass on leftovers.
        feature->SetActive(true);
        EasyGPUInstancing::RendererManager::setIgnoreTimeScale(false);
    }
}

} // namespace
} // namespace zq
