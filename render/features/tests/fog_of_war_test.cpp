/*
 * Tests the fog component first by itself and then through the render feature that draws it for
 * the cameras of a frame. The first fixture steps an engine by hand and reads the mask, the shader
 * globals and the commands recorded for the last frame. The second builds on it with two cameras
 * and a feature added to the pipeline's renderer. Clearing, selecting and unlocking run on over
 * several frames, so a test must step the engine before it can see them move on or read a frame's
 * commands. Singletons outlive a test, which is why the fixture resets them on both sides.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/shader_globals.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/fog_of_war.h"
#include "render/features/fog_of_war_render_feature.h"
#include "render/features/testing/fog_test_areas.h"
#include "render/features/tests/pass_reading.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace testing_fog;

struct Fog : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<Shader> mask = maskShader();
    std::shared_ptr<TextureLibrary> areas = library();
    // The members above are built before this body runs, so the reset happens with the engine,
    // shader and library already there; the destructor's reset likewise runs before they are
    // destroyed.
    Fog() { resetSingletons(); }
    ~Fog() override { resetSingletons(); }

    // Counts only blits into the mask made with pass 1, and only those of the last recorded frame,
    // so it is a count for one frame and not a running total.
    static int paints() {
        int n = 0;
        for (const RenderCommand* c : RenderPipeline::current().lastFrame().commands(RenderCommandKind::Blit))
            if (c->destination.name == "FogMask" && c->pass == 1) ++n;
        return n;
    }
    // The blend slot keeps the area painted most recently, which lets a test follow the order of
    // the painting from outside.
    static std::shared_ptr<Texture> blendOf(const FogOfWar& f) {
        return f.m_Material->GetTexture(FogOfWar::Constants::_BlendTex);
    }
    std::shared_ptr<Texture> area(int id) { return areas->find(id); }
    static Vector4 global(const char* name) { return ShaderGlobals::current().GetGlobalVector(name); }
    // Uses find and not an index, so asking for a texture that was never set adds no entry to the
    // shared table. Null stands for a name that is absent as well as for one set to null.
    static std::shared_ptr<Texture> globalTexture(const char* name) {
        auto& t = ShaderGlobals::current().textures;
        auto it = t.find(name);
        return it == t.end() ? nullptr : it->second;
    }
};

TEST_F(Fog, EnablingMakesTheMaskPlacesItAndOpensTheDefaultAreas) {
    FogOfWar& fog = land(areas);
    EXPECT_EQ(FogOfWar::instance(), &fog);
    ASSERT_TRUE(fog.m_MaskRT);
    EXPECT_EQ(fog.m_MaskRT->name, "FogMask");
    EXPECT_EQ(fog.m_MaskRT->width, 256);
    EXPECT_EQ(fog.m_MaskRT->format(), RenderTextureFormat::R8);
    EXPECT_EQ(fog.m_MaskRT->depth(), 0);
    EXPECT_EQ(open(fog), (std::vector<int>{18, 19, 20, 21}));
    EXPECT_EQ(globalTexture("_fogIDmap"), fog.m_MaskRT);
    EXPECT_EQ(fog.m_Material->GetTexture("_SourceTex"), fog.m_MaskRT);
    const Vector4 st = global("_fogTex_ST");
    // One over the mask's width of 256, which is 0.00390625.
    EXPECT_FLOAT_EQ(st.x, 1.0f / 256);
    EXPECT_FLOAT_EQ(st.y, 1.0f / 256);
    EXPECT_FLOAT_EQ(st.z, 0);
    EXPECT_FLOAT_EQ(st.w, 0);
    EXPECT_FLOAT_EQ(fog.m_WorldPos.y, -0.5f);
    // An x of -1 is the resting state, with no area selected or being unlocked; selecting turns it
    // to 1.
    EXPECT_EQ(global("_unlocking"), (Vector4{-1, 0, 0, 0}));
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), nullptr);

    fog.ResetFog({});
    EXPECT_TRUE(open(fog).empty()) << "reset leaves no area open";
    // Opens an area outside the defaults first, so the check after the toggle shows that enabling
    // closes what was open and does not merely add 18 to 21 to it.
    fog.ClearFog({3});
    fog.gameObject().setActive(false);
    fog.gameObject().setActive(true);
    EXPECT_EQ(open(fog), (std::vector<int>{18, 19, 20, 21})) << "every enabling resets and opens the defaults";

    // The newest is the live one; only the one it names clears it.
    GameObject& other = GameObject::create("other");
    auto& newer = other.addComponent<FogOfWar>();
    EXPECT_EQ(FogOfWar::instance(), &newer);
    destroyImmediate(fog.gameObject());
    EXPECT_EQ(FogOfWar::instance(), &newer);
    destroyImmediate(other);
    EXPECT_EQ(FogOfWar::instance(), nullptr);
}

TEST_F(Fog, ClearingPaintsAllInTheCallThenOneAFrameEndFromTheLast) {
    FogOfWar& fog = land(areas);
    // Four areas are repainted one a frame end from the last but one: 20, 19, 18, and the routine
    // ends on the fourth frame. Five steps leave one to spare, so nothing of the landing is left
    // to disturb the counts below.
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    ASSERT_FALSE(fog.clearing()) << "the defaults take four frames";
    fog.ResetFog({});
    engine.step(0.1);
    ASSERT_FALSE(fog.clearing()) << "an empty list ends a frame later";
    EXPECT_EQ(paints(), 0) << "and paints nothing";

    // The call paints 3, 7, 19 and then 19 again, so the areas are open before any frame passes.
    // The routine goes on with 7 at the first frame's end and 3 at the second's, and is over at
    // the third's.
    fog.ClearFog({3, 7, 19});
    EXPECT_EQ(open(fog), (std::vector<int>{3, 7, 19}));
    EXPECT_EQ(blendOf(fog), area(19)) << "c painted again inside the call";
    EXPECT_TRUE(fog.clearing());
    engine.step(0.1);
    // A paint made at a frame's end is counted in the frame after it. So the counts run 4, 1, 1, 0
    // over the four steps, while the blend texture already shows 7 after the first and 3 after the
    // second.
    EXPECT_EQ(paints(), 4) << "a, b, c, c";
    EXPECT_EQ(blendOf(fog), area(7)) << "b at that frame's end";
    EXPECT_TRUE(fog.clearing());
    engine.step(0.1);
    EXPECT_EQ(paints(), 1);
    EXPECT_EQ(blendOf(fog), area(3)) << "a at the next frame's end";
    EXPECT_TRUE(fog.clearing());
    engine.step(0.1);
    EXPECT_EQ(paints(), 1);
    EXPECT_FALSE(fog.clearing()) << "ends a frame later";
    engine.step(0.1);
    EXPECT_EQ(paints(), 0);
    EXPECT_EQ(open(fog), (std::vector<int>{3, 7, 19}));

    // An empty clear leaves the mask alone, and the reset right behind it closes 3, 7 and 19
    // before it opens 2.
    fog.ClearFog({});
    fog.ResetFog({2});
    EXPECT_EQ(open(fog), (std::vector<int>{2}));
}

TEST_F(Fog, AResetIsNotUndoneByTheFrameEndPaintsOfAnEarlierClear) {
    FogOfWar& fog = land(areas);
    // Both the defaults opened on landing and this clear have frame-end paints to come when the
    // reset is made. If the reset let either carry on, areas would open again over the next
    // frames, which the five steps give time to show.
    fog.ClearFog({3, 7});
    fog.ResetFog({2});
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    EXPECT_EQ(open(fog), (std::vector<int>{2})) << "neither the defaults nor 3 and 7 come back";
}

TEST_F(Fog, AnIdWithoutAShapeAndANonNumberNameAreLeftOutWithOneWarningEach) {
    auto road = shape("road", 3, 0);
    // The road has to be in the library before the fog lands, as its warning is expected by the
    // time landing is done.
    areas->textures.push_back(road);
    FogOfWar& fog = land(areas);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("texture \"road\" is not named by a number"));
    // Closes the defaults and empties the log, so that the area and the warning found below can
    // come only from the clear of 99 and 3. The unknown id must not keep 3, which stands after it,
    // from opening.
    fog.ResetFog({});
    log.clear();
    fog.ClearFog({99, 3});
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"FogOfWar: no area texture for id 99; left as it is"}));
    EXPECT_EQ(open(fog), (std::vector<int>{3}));
    fog.SelectArea(99);
    EXPECT_FALSE(fog.isSelecting) << "nothing selected for an id without a shape";
    EXPECT_EQ(maskAt(fog, 2), 0) << "the road's cell stays closed";
}

TEST_F(Fog, WithoutALibraryClearingOnlyWaitsAFrameAndSelectingDoesNothing) {
    FogOfWar& fog = land(nullptr);
    EXPECT_TRUE(open(fog).empty());
    // The routine starts even with nothing to paint, so clearing() holds until one frame has
    // passed, just as it does for an empty list.
    fog.ClearFog({3});
    EXPECT_TRUE(fog.clearing());
    engine.step(0.1);
    EXPECT_FALSE(fog.clearing());
    fog.SelectArea(3);
    EXPECT_FALSE(fog.isSelecting);
    // The flag must stay down here: an unlock that is under way makes later ones be ignored, so
    // one that could never finish would block them.
    fog.UnlockArea(3);
    EXPECT_FALSE(fog.isUnlocking);
    EXPECT_TRUE(open(fog).empty());
}

TEST_F(Fog, SelectingAnimatesUntilAnUnlockOfAnotherAreaStopsIt) {
    FogOfWar& fog = land(areas);
    fog.keepTime = 0.3f;
    fog.SelectArea(3);
    EXPECT_TRUE(fog.isSelecting);
    EXPECT_EQ(global("_unlocking"), (Vector4{1, 1, 0, 0}));
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), area(3));
    EXPECT_FLOAT_EQ(global("_SelectColor").w, 1);
    // z adds up the frame time while an area is selected: two steps of 0.1 give 0.2, in the field
    // and in the shader global alike.
    engine.step(0.1);
    engine.step(0.1);
    const float z = fog.m_unlockingParam.z;
    EXPECT_NEAR(z, 0.2f, 1e-5f);
    EXPECT_NEAR(global("_unlocking").z, 0.2f, 1e-5f);

    // The unlock takes over the one texture slot the selection was using, so the selection has to
    // end with it. The mask itself stays untouched until the time is up.
    fog.UnlockArea(7);
    EXPECT_FALSE(fog.isSelecting);
    EXPECT_TRUE(fog.isUnlocking);
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), area(7));
    EXPECT_EQ(maskAt(fog, 7), 0) << "opened only at the finish";
    fog.UnlockArea(2);
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), area(7)) << "a second unlock while one runs is ignored";
    // The limit of 20 keeps a routine that never finishes from hanging the test. At 0.1 a step a
    // keepTime of 0.3 takes about three steps, so the bound of 6 below leaves some room for
    // rounding and for the frames at either end.
    int steps = 0;
    while (fog.isUnlocking && steps < 20) {
        engine.step(0.1);
        ++steps;
        EXPECT_FLOAT_EQ(fog.m_unlockingParam.z, z) << "z stops with the selection";
    }
    EXPECT_FALSE(fog.isUnlocking);
    EXPECT_LE(steps, 6);
    EXPECT_EQ(maskAt(fog, 7), 255);
    EXPECT_EQ(maskAt(fog, 2), 0);
    EXPECT_FLOAT_EQ(global("_unlocking").x, -1);
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), nullptr);

    fog.SelectArea(2);
    // Cancelling sets the alpha to 0 in the component's own SelectColor as well as in the global,
    // so the two agree afterwards.
    fog.CancelSelectArea();
    EXPECT_FALSE(fog.isSelecting);
    EXPECT_FLOAT_EQ(global("_unlocking").x, -1);
    EXPECT_FLOAT_EQ(global("_SelectColor").w, 0);
    EXPECT_FLOAT_EQ(fog.SelectColor.a, 0);
    EXPECT_EQ(globalTexture("_fogUnlockingTex"), nullptr);
}

TEST_F(Fog, AKeepTimeOfZeroOrLessFinishesTheUnlockInsideTheCall) {
    for (float keep : {0.0f, -1.0f}) {
        // Each value gets a fog of its own, destroyed at the end of the round, so area 7 starts
        // closed and the 255 must come from this unlock. No step is made, which leaves the call
        // itself as the only place where it can finish.
        FogOfWar& fog = land(areas);
        fog.keepTime = keep;
        fog.UnlockArea(7);
        EXPECT_FALSE(fog.isUnlocking) << keep;
        EXPECT_EQ(maskAt(fog, 7), 255) << keep;
        EXPECT_FLOAT_EQ(global("_unlocking").x, -1) << keep;
        destroyImmediate(fog.gameObject());
    }
}

TEST_F(Fog, DisablingMidUnlockEndsItOnTheNextEnabling) {
    FogOfWar& fog = land(areas);
    fog.SelectArea(3);
    fog.UnlockArea(7);
    ASSERT_TRUE(fog.isUnlocking);
    // Deactivating stops the routine that would have lowered isUnlocking. As an unlock is ignored
    // while that flag is up, enabling has to clear it or the fog would take no further unlocks.
    fog.gameObject().setActive(false);
    fog.gameObject().setActive(true);
    EXPECT_FALSE(fog.isUnlocking) << "its routine stopped with the disabling";
    fog.UnlockArea(2);
    EXPECT_TRUE(fog.isUnlocking) << "so a new unlock may start";
}

// The fog pass over the cameras of a frame.
struct FogPass : Fog {
    // Members are built in the order they are declared and after the base fixture, so the shader
    // is registered once the singletons have been reset and before the feature exists. Holding it
    // here also keeps it findable: Shader::Find returns null when its last holder lets go.
    std::shared_ptr<Shader> fogShader = [] {
        auto s = std::make_shared<Shader>();
        s->name = "Hidden/VAD_FogOfWar";
        Shader::Register(s);
        return s;
    }();
    std::shared_ptr<FogOfWarRenderFeature> feature = std::make_shared<FogOfWarRenderFeature>();
    Camera* main = nullptr;
    FogPass() {
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        feature->name = "FogOfWar";
        feature->postData = std::make_shared<AdditionPostProcessData>();
        RenderPipeline::current().asset()->GetRenderer(0)->AddRendererFeature(feature);
        main = &GameObject::create("Main Camera").addComponent<Camera>();
        GameObject::create("ui_camera").addComponent<Camera>().depth = 10;
    }
    // Null means the camera ran no fog pass at all, which is a different result from a pass that
    // ran and drew nothing; the tests below tell the two apart.
    static const PassRecord* pass(const char* camera) { return testing_passes::pass(camera, "FogOfWar"); }
    static std::vector<const RenderCommand*> of(const PassRecord& p, RenderCommandKind k) {
        return testing_passes::of(p, k);
    }
    static const RenderCommand* named(const PassRecord& p, const std::string& name) {
        return testing_passes::named(p, name);
    }
    static void balanced() { testing_passes::expectBalanced(); }
};

TEST_F(FogPass, GameCamerasGetTheFogWithTheLiveParametersUiCameraNever) {
    land(areas);
    engine.step(0.1);
    EXPECT_EQ(pass("ui_camera"), nullptr);
    const PassRecord* p = pass("Main Camera");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->event, 548);
    const RenderCommand* temp = named(*p, "_fogTemp");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->kind, RenderCommandKind::GetTemporaryRT);
    EXPECT_EQ(temp->descriptor.width, 1080);
    EXPECT_EQ(temp->descriptor.height, 1920);
    EXPECT_EQ(temp->descriptor.colorFormat, RenderTextureFormat::ARGB32);
    EXPECT_EQ(temp->descriptor.depthBufferBits, 0);
    EXPECT_EQ(named(*p, "_fogParams")->value, (Vector4{1, 1, 0.5f, 1})) << "defaults";
    EXPECT_EQ(named(*p, "_fogParams1")->value, (Vector4{0, 30, 0, 0.5f}));
    EXPECT_EQ(named(*p, "_fogParams2")->value, (Vector4{0.1f, 0.1f, 0.5f, 0}));
    EXPECT_EQ(named(*p, "_fogParams3")->value, (Vector4{2, 0, 0, 1}));
    EXPECT_EQ(named(*p, "_fogColor")->value, (Vector4{0.75f, 0.85f, 1, 1}));
    // Width and height, followed by one over each.
    EXPECT_EQ(named(*p, "_SourceSize")->value, (Vector4{1080, 1920, 1.0f / 1080, 1.0f / 1920}));
    ASSERT_NE(named(*p, "_InverseView"), nullptr);
    EXPECT_EQ(named(*p, "_InverseView")->kind, RenderCommandKind::SetGlobalMatrix);
    EXPECT_EQ(named(*p, "_fogTexture"), nullptr) << "only when set";
    // A blit cannot sample the target it is writing to, so the fogged picture goes into the
    // temporary first and is then copied back over the camera's target.
    auto blits = of(*p, RenderCommandKind::Blit);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->destination.name, "_fogTemp");
    EXPECT_EQ(blits[0]->shader, "Hidden/VAD_FogOfWar");
    EXPECT_EQ(blits[0]->pass, 0);
    EXPECT_EQ(blits[1]->source.name, "_fogTemp");
    EXPECT_EQ(blits[1]->destination.name, blits[0]->source.name) << "back into the camera's target";
    auto samples = of(*p, RenderCommandKind::BeginSample);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0]->name, "Fog Of War");
    // The release has to stand after the second blit, which still reads from the temporary.
    EXPECT_EQ(p->commands.back().kind, RenderCommandKind::ReleaseTemporaryRT);
    balanced();

    // The live component is changed and the feature is left alone: a density of 50 arrives as 0.5
    // in x on the next frame, so the pass must read the parameters anew each time and not keep
    // those from its setup.
    FogOfWar::instance()->m_FogParameter.fogDensity = 50;
    FogOfWar::instance()->m_FogParameter.FogTexture = area(3);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(named(*pass("Main Camera"), "_fogParams")->value.x, 0.5f) << "taken every frame";
    EXPECT_NE(named(*pass("Main Camera"), "_fogTexture"), nullptr);
}

TEST_F(FogPass, DynamicScalingShrinksTheSourceSize) {
    land(areas);
    main->allowDynamicResolution = true;
    // Half of 1080 by 1920 is 540 by 960, and the last two components must be the reciprocals of
    // the scaled size, not of the full one.
    ScalableBufferManager::current().ResizeBuffers(0.5f, 0.5f);
    engine.step(0.1);
    EXPECT_EQ(named(*pass("Main Camera"), "_SourceSize")->value, (Vector4{540, 960, 1.0f / 540, 1.0f / 960}));
}

TEST_F(FogPass, BelowShaderLevel35OrWithoutAMaterialNothingIsDrawnAndTemporariesBalance) {
    land(areas);
    // One below the limit. The pass is still queued, and it takes and releases its one temporary,
    // but it skips the parameters and both blits in between.
    engine.device().graphicsShaderLevel = 34;
    engine.step(0.1);
    const PassRecord* p = pass("Main Camera");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(of(*p, RenderCommandKind::Blit).empty());
    EXPECT_TRUE(of(*p, RenderCommandKind::SetGlobalVector).empty());
    EXPECT_EQ(of(*p, RenderCommandKind::GetTemporaryRT).size(), 1u);
    EXPECT_EQ(of(*p, RenderCommandKind::ReleaseTemporaryRT).size(), 1u);
    balanced();

    // Back at the limit, so that only the destroyed material can be the reason for the missing
    // blits in the next frame.
    engine.device().graphicsShaderLevel = 35;
    feature->Dispose();
    EXPECT_EQ(feature->m_FogOfWarRenderPass->m_Materials.FogOfWar, nullptr) << "disposal destroys the material";
    engine.step(0.1);
    EXPECT_TRUE(of(*pass("Main Camera"), RenderCommandKind::Blit).empty());
    balanced();
}

TEST_F(FogPass, AMissingFogShaderLogsTheErrorAndThePassDrawsNothing) {
    // The shader can be found as long as something holds it, so whatever may do so is let go in
    // turn: the feature's material, the post data and the fixture's own pointer. The assertion
    // makes sure that none is left.
    feature->Dispose();
    feature->postData.reset();
    fogShader.reset();
    ASSERT_EQ(Shader::Find("Hidden/VAD_FogOfWar"), nullptr);
    auto missing = std::make_shared<FogOfWarRenderFeature>();
    missing->name = "FogOfWar";
    missing->postData = std::make_shared<AdditionPostProcessData>();
    auto& renderer = *RenderPipeline::current().asset()->GetRenderer(0);
    // Both features carry the same name, so the first is switched off to make sure that the pass
    // read below belongs to the one without a shader.
    feature->SetActive(false);
    renderer.AddRendererFeature(missing);
    EXPECT_TRUE(log.contains("Missing shader. FogOfWarRenderFeature render pass will not execute. Check for "
                             "missing reference in the renderer resources."));
    land(areas);
    engine.step(0.1);
    ASSERT_NE(pass("Main Camera"), nullptr);
    EXPECT_TRUE(of(*pass("Main Camera"), RenderCommandKind::Blit).empty());
    balanced();
}

TEST_F(FogPass, NoLiveFogOrNoPostDataMeansNoPass) {
    // The two conditions are tried apart: first the post data is there without a fog, then a fog
    // is live and the post data goes. Either one alone must keep the pass from being queued.
    engine.step(0.1);
    EXPECT_EQ(pass("Main Camera"), nullptr) << "no live fog";
    land(areas);
    feature->postData.reset();
    engine.step(0.1);
    EXPECT_EQ(pass("Main Camera"), nullptr) << "no post data";
}

} // namespace
} // namespace zq
