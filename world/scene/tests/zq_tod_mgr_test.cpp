/*
 * Checks how a ZqTODData object travels through ZqTODMgr into the shader globals and render
 * settings, and how timeline playables change that data or the engine's time scale. The fixture's
 * manager() makes the first push, so a test can read the globals straight after it. Later changes
 * to the data or profile reach the globals through RefreshData or a mixer frame, and work that
 * waits for the end of a frame is looked at after engine.step.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_globals.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/zq_tod_data.h"
#include "world/scene/zq_tod_mgr.h"
#include "world/scene/zq_tod_timeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

// Members are built in declaration order, so the engine exists before GameObject::create runs for
// the scene. Singletons are reset before and after each test, the second time while the engine is
// still alive, so that state held in them does not carry over.
struct TodTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<ZqTODData> data = std::make_shared<ZqTODData>();
    GameObject& scene = GameObject::create("Scene");

    TodTest() { resetSingletons(); }
    ~TodTest() override { resetSingletons(); }

    // The object is switched off while the component is added and given its data, because
    // switching it on is what makes the manager push. On an active object the component would wake
    // before todData was set.
    ZqTODMgr& manager(bool fog = true) {
        data->EnableFog = fog;
        scene.setActive(false);
        auto& m = scene.addComponent<ZqTODMgr>();
        m.todData = data;
        scene.setActive(true);
        return m;
    }
    static ShaderGlobals& globals() { return ShaderGlobals::current(); }
};

// The tolerance allows for rounding in divided values such as -1/30.
void expectVector(Vector4 v, Vector4 want) {
    EXPECT_NEAR(v.x, want.x, 1e-5f);
    EXPECT_NEAR(v.y, want.y, 1e-5f);
    EXPECT_NEAR(v.z, want.z, 1e-5f);
    EXPECT_NEAR(v.w, want.w, 1e-5f);
}

TEST_F(TodTest, FogFromThirtyToSixtyGivesItsParameterAndColour) {
    manager(true);
    EXPECT_TRUE(globals().IsKeywordEnabled("_ENABLE_FOG"));
    // x is -1 / (60 - 30) and y is 60 / (60 - 30), so x * d + y falls from 1 at distance 30 to 0
    // at distance 60. w is FogTop, 20 by default.
    expectVector(globals().GetGlobalVector("_FogParameter"), {-1.0f / 30, 2, 0, 20});
    expectVector(globals().GetGlobalVector("_FogColor"), {0.3f, 0.5f, 0.8f, 1});
    EXPECT_FLOAT_EQ(globals().GetGlobalFloat("SOFTNESS_OPTIMIZED"), 0.05f);
    EXPECT_FLOAT_EQ(globals().GetGlobalFloat("_SHIntensity"), 0.5f);
    expectVector(globals().GetGlobalVector("_TopColor"), {0.9f, 1, 1, 0.5f});
    expectVector(globals().GetGlobalVector("_BottomColor"), {0.25f, 0.25f, 0.25f, 0.5f});
}

TEST_F(TodTest, FogOffDisablesTheKeywordAndPushesNoFogValues) {
    // Switched on beforehand, so the check proves that the manager turns the keyword off rather
    // than leaving it untouched.
    globals().EnableKeyword("_ENABLE_FOG");
    data->ShadowSoftness = 0.2f;
    manager(false);
    EXPECT_FALSE(globals().IsKeywordEnabled("_ENABLE_FOG"));
    // Counting entries tells a value that was not pushed from one that was pushed as zero.
    EXPECT_EQ(globals().vectors.count("_FogParameter"), 0u);
    EXPECT_EQ(globals().vectors.count("_FogColor"), 0u);
    EXPECT_FLOAT_EQ(globals().GetGlobalFloat("SOFTNESS_OPTIMIZED"), 0.2f) << "the other values still go";
}

TEST_F(TodTest, AFogThatStartsWhereItEndsHasTheNarrowestWidth) {
    // End minus start is 0 here and would divide by zero, so kNarrowestFog stands in as the width.
    data->FogStart = data->FogEnd = 40;
    manager(true);
    Vector4 p = globals().GetGlobalVector("_FogParameter");
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_FLOAT_EQ(p.x, -1 / ZqTODMgr::kNarrowestFog);
    EXPECT_FLOAT_EQ(p.y, 40 / ZqTODMgr::kNarrowestFog);
}

TEST_F(TodTest, TheProfilesBackColourGoesLinearAndItsShadowValuesAsTheyAre) {
    auto profile = std::make_shared<ZqActorProfile>();
    profile->BackColor = {0.5f, 1, 0, 0.25f};
    profile->BackPos = {1, 2, 3};
    profile->BackIntensity = 2;
    profile->useSceneLightShadow = false;
    profile->ShadowColor = {0.5f, 0.5f, 0.5f, 0.6f};
    auto& m = manager(true);
    m.actorProfile = profile;
    // The push on activation ran before the profile was assigned, so its values need another
    // refresh to go out.
    m.RefreshData();
    Vector4 back = globals().GetGlobalVector("_BackColor");
    // The sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. It maps 0 and 1 to
    // themselves, and alpha stays outside the conversion at 0.25.
    EXPECT_NEAR(back.x, 0.21404f, 1e-4f) << "0.5 in linear space";
    EXPECT_FLOAT_EQ(back.y, 1);
    EXPECT_FLOAT_EQ(back.z, 0);
    EXPECT_FLOAT_EQ(back.w, 0.25f);
    expectVector(globals().GetGlobalVector("_BackPos"), {1, 2, 3, 0});
    EXPECT_FLOAT_EQ(globals().GetGlobalFloat("_BackIntensity"), 2);
    expectVector(globals().GetGlobalVector("_ShadowDirection"), {1, -1, 1, 0});
    EXPECT_FLOAT_EQ(globals().GetGlobalFloat("_ShadowFalloff"), 0.6f);
    expectVector(globals().GetGlobalVector("_ShadowColor"), {0.5f, 0.5f, 0.5f, 0.6f}); // not converted
}

TEST_F(TodTest, TheFirstProbeBecomesTheAmbientLightAfterTheFrame) {
    SphericalHarmonicsL2 probe;
    // One coefficient is set so that the first probe differs from the empty second one and the
    // later comparison can tell which was taken.
    probe(1, 4) = 0.75f;
    data->LightProbes = {probe, SphericalHarmonicsL2{}};
    auto& rs = RenderSettings::current();
    // Three leftover probes and the Flat mode give the deferred step something visible to clear
    // and to switch.
    rs.lightProbes.resize(3);
    rs.ambientMode = AmbientMode::Flat;
    manager(true);
    EXPECT_EQ(rs.lightProbes.size(), 3u) << "not before the end of the frame";
    engine.step(0.02f);
    EXPECT_TRUE(rs.lightProbes.empty());
    EXPECT_EQ(rs.ambientProbe, probe);
    EXPECT_EQ(rs.ambientMode, AmbientMode::Skybox);
}

TEST_F(TodTest, SaveMarksTheDataPushedAndDestroyTakesTheBackLightAlong) {
    auto& m = manager(true);
    EXPECT_FALSE(m.hasInitSceneData);
    m.SaveTod2Scene();
    EXPECT_TRUE(m.hasInitSceneData);
    // The light sits on an object created apart from the scene object, so destroying the scene
    // does not by itself remove it; the manager has to.
    GameObject& lightObj = GameObject::create("ActorBackLight");
    m.actorBackLight = Ref<Light>(&lightObj.addComponent<Light>());
    Ref<GameObject> watch(&lightObj);
    destroyImmediate(scene);
    // The step gives a destruction that waits for the end of the frame the chance to happen before
    // the reference is read.
    engine.step(0.02f);
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(TodTest, TheMixerBlendsTowardsItsClipsOverTheDefaults) {
    auto& m = manager(true);
    ZqTODControlTrack track;
    auto mixer = track.CreateTrackMixer(2);
    EXPECT_EQ(track.inputCount(), 2);
    ZqTODDataPlayableAsset asset;
    asset.FogStart = 10;
    asset.FogEnd = 50;
    asset.FogColor = {1, 0, 0, 1};
    ZqTODMgrPlayableBehaviour clip = asset.CreatePlayable();
    // A total weight of 0.25 leaves 0.75 for the defaults, which the mixer captures from the data
    // on its first frame.
    ZqTODDataMixer::Input one[] = {{0.25f, &clip}};
    mixer->ProcessFrame(&m, one);
    EXPECT_FLOAT_EQ(data->FogStart, 25) << "0.25 x 10 + 0.75 x 30";
    EXPECT_FLOAT_EQ(data->FogEnd, 0.25f * 50 + 0.75f * 60);
    EXPECT_FLOAT_EQ(data->FogColor.r, 0.25f + 0.75f * 0.3f);
    // The mixer also pushes what it blended: FogEnd is 57.5, so the width is 32.5. The asset
    // leaves FogTop at 0, hence 0.25 x 0 + 0.75 x 20 = 15 for w.
    expectVector(globals().GetGlobalVector("_FogParameter"),
                 {-1 / (data->FogEnd - 25), data->FogEnd / (data->FogEnd - 25), 0, 0.75f * 20});

    ZqTODMgrPlayableBehaviour other{20, 40, 1, 10, {0, 1, 0, 1}};
    ZqTODDataMixer::Input two[] = {{0.5f, &clip}, {0.5f, &other}};
    mixer->ProcessFrame(&m, two);
    // 0.5 x 10 + 0.5 x 20, with no weight left for the default of 30.
    EXPECT_FLOAT_EQ(data->FogStart, 15) << "weights of 1 replace the defaults";
    EXPECT_FLOAT_EQ(data->FogTop, 5);

    // The data still holds the last blend, 15, so getting 30 back shows that the defaults were
    // kept from the first frame and not captured again.
    mixer->ProcessFrame(&m, {});
    EXPECT_FLOAT_EQ(data->FogStart, 30) << "no clip: the captured defaults";
    EXPECT_FLOAT_EQ(data->FogEnd, 60);

    mixer->ProcessFrame(&m, one);
    Vector4 pushed = globals().GetGlobalVector("_FogParameter");
    mixer->OnPlayableDestroy();
    EXPECT_FLOAT_EQ(data->FogStart, 30) << "destroyed: the defaults back in the data";
    // Destroying restores the data without a push, so the globals keep the last blend until
    // something refreshes them.
    expectVector(globals().GetGlobalVector("_FogParameter"), pushed);
    EXPECT_FALSE(mixer->firstFrameHappend);
}

TEST_F(TodTest, TheMixerIgnoresOtherBindingsAndADestroyBeforeCaptureWritesNothing) {
    manager(true);
    ZqTODDataMixer mixer;
    GameObject& notManager = GameObject::create("x");
    ZqTODMgrPlayableBehaviour clip{0, 0, 0, 0, {}};
    ZqTODDataMixer::Input in[] = {{1, &clip}};
    // At weight 1 this all-zero clip would set FogStart to 0 if the mixer accepted a binding that
    // is not a manager.
    mixer.ProcessFrame(&notManager, in);
    EXPECT_FLOAT_EQ(data->FogStart, 30);
    // No defaults were captured, so a restore here would overwrite the data with values that never
    // came from it.
    mixer.OnPlayableDestroy();
    EXPECT_FLOAT_EQ(data->FogStart, 30);
    EXPECT_FLOAT_EQ(data->FogColor.b, 0.8f);
}

TEST_F(TodTest, ATimeScaleClipScalesFromItsStartAndRestoresWhenTheGraphStops) {
    engine.time().setTimeScale(0.8f);
    TimeScalePlayable p;
    p.scaleCurve = AnimationCurve::Constant(0, 1, 0.5f);
    p.OnBehaviourPlay();
    p.PrepareFrame(0.5, 2);
    // The curve's 0.5 multiplies the 0.8 found when the clip began to play, rather than replacing
    // it.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.4f);
    p.OnGraphStop();
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.8f);

    TimeScalePlayable zero;
    zero.scaleCurve = AnimationCurve::Linear(0, 0, 1, 2);
    zero.OnBehaviourPlay();
    zero.PrepareFrame(0, 0);
    // Time over length would be 0 / 0, so the curve is read at its end, where it is 2, and 2 x 0.8
    // = 1.6.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.6f) << "a clip of length 0 samples at 1";
}

TEST_F(TodTest, DataAssetsReadTheirFieldsAndRefuseOtherTypes) {
    auto asset = content::DataAsset::parse(
        R"({"type": "ZqTODData", "fields": {"EnableFog": true, "FogStart": 5, "FogColor": [1, 0, 0],
             "LightProbes": [[[1,0,0,0,0,0,0.5,0,0],[0,0,0,0,0,0,0.5,0,0],[0,0,0,0,0,0,0.5,0,0]]]}})");
    auto d = ZqTODData::FromDataAsset(*asset);
    EXPECT_TRUE(d->EnableFog);
    EXPECT_FLOAT_EQ(d->FogStart, 5);
    EXPECT_FLOAT_EQ(d->FogEnd, 60) << "a field left out keeps its default";
    // Three components are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(d->FogColor, (Color{1, 0, 0, 1}));
    // ASSERT stops the test here on a wrong size, before the next line indexes the vector.
    ASSERT_EQ(d->LightProbes.size(), 1u);
    EXPECT_FLOAT_EQ(d->LightProbes[0](0, 0), 1);
    auto wrong = content::DataAsset::parse(R"({"type": "HeroData", "fields": {}})");
    EXPECT_THROW(ZqTODData::FromDataAsset(*wrong), std::invalid_argument);
    // The type name matches this time, so it is the text in a number field that causes the
    // refusal.
    auto bad = content::DataAsset::parse(R"({"type": "ZqTODData", "fields": {"FogStart": "far"}})");
    EXPECT_THROW(ZqTODData::FromDataAsset(*bad), std::invalid_argument);
}

} // namespace
} // namespace zq
