/*
 * Runs the scenery components in a live engine and judges them by their effects on materials,
 * active flags, transforms, shader globals and the log. Each test builds its objects in a fresh
 * world, steps the engine by chosen times and then reads the state, so the order of creating,
 * configuring and stepping matters. The fade tests for the terrain share a world of their own, in
 * which the camera's height drives the blend between the two levels.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texture_2d.h"
#include "world/quality/zq_gfx_mgr.h"
#include "world/scene/guildwar_terrain_lod.h"
#include "world/scene/sensor_ctrl.h"
#include "world/scene/water_ctrl.h"
#include "world/scene/wind_controller.h"
#include "world/scene/zq_campaign_anim_trigger.h"
#include "world/scene/zq_campaign_ground_roll_behaviour.h"
#include "world/scene/zq_test001.h"
#include "world/scene/tests/scene_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

using Scene = scenetest::SceneWorld;

// Counts how often its object was shown.
class Shown : public Component {
public:
    int count = 0;
    void onEnable() override { ++count; }
};

// Finds the template a piece belongs to by identity: 1 or 2 for the array that holds it, 0 for
// neither. Two unknown pieces in a row would compare as equal and so fail the checks for
// alternation.
int templateOf(const ZqCampaignGroundRollBehaviour& g, const GameObject* piece) {
    auto in = [piece](const std::vector<Ref<GameObject>>& list) {
        return std::any_of(list.begin(), list.end(),
                           [piece](const Ref<GameObject>& r) { return r.get() == piece; });
    };
    return in(g.ground1Array) ? 1 : in(g.ground2Array) ? 2 : 0;
}

TEST(CampaignGroundRoll, PiecesOfTheTwoTemplatesAlternateAroundTheRing) {
    Scene s;
    GameObject& ring = GameObject::create("ring");
    for (const char* name : {"Template1", "Template2"}) {
        auto& r = GameObject::create(name, &ring.transform()).addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>();
        // A renderer that was given no lightmap has index -1, so finding 3 on a piece of the ring
        // shows that the value was carried over.
        r.lightmapIndex = 3;
    }
    auto& roll = ring.addComponent<ZqCampaignGroundRollBehaviour>();
    roll.isRotate = true;
    s.engine.step(0.1);
    ASSERT_EQ(roll.ground1Array.size(), 2u);
    ASSERT_EQ(roll.ground2Array.size(), 2u);
    EXPECT_EQ(roll.ground1Array[1].get()->getComponent<MeshRenderer>()->lightmapIndex, 3)
        << "lightmap copied";
    ASSERT_EQ(roll.listMat.size(), 2u);
    for (auto& m : roll.listMat) {
        EXPECT_TRUE(m->IsKeywordEnabled("_RECEIVE_SHADOWS_OFF"));
        EXPECT_FLOAT_EQ(m->GetFloat("_ReceiveShadows"), 0);
    }
    // Four pieces exist, two of each template, but only three lie on the ring at first. Their
    // order has to be 1, 2, 1 or 2, 1, 2.
    std::vector<int> order;
    for (auto& r : roll.transList) order.push_back(templateOf(roll, r.get()));
    ASSERT_EQ(order.size(), 3u);
    EXPECT_NE(order[0], order[1]);
    EXPECT_NE(order[1], order[2]);
    // A new object at the end of transList means that the ring took another piece, so the last
    // entry is remembered and compared after each step. The 600 steps make 60 seconds of turning,
    // and the list may never outgrow the four pieces there are.
    const GameObject* back = roll.transList.back().get();
    std::vector<int> taken;
    for (int i = 0; i < 600; ++i) {
        s.engine.step(0.1);
        ASSERT_FALSE(roll.transList.empty());
        ASSERT_LE(roll.transList.size(), 4u);
        if (roll.transList.back().get() != back) {
            back = roll.transList.back().get();
            taken.push_back(templateOf(roll, back));
        }
    }
    ASSERT_GT(taken.size(), 4u) << "the ring turned and took pieces";
    for (std::size_t i = 1; i < taken.size(); ++i) EXPECT_NE(taken[i], taken[i - 1]) << "piece " << i;
}

TEST(CampaignGroundRoll, MissingTemplatesGiveOneErrorAndIdle) {
    Scene s;
    GameObject& ring = GameObject::create("ring");
    // Only the first template exists, so the error must name the second. The second step below
    // shows that the error is not repeated every frame.
    GameObject::create("Template1", &ring.transform());
    auto& roll = ring.addComponent<ZqCampaignGroundRollBehaviour>();
    s.engine.step(0.1);
    s.engine.step(0.1);
    EXPECT_EQ(s.log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(s.log.contains("the children Template2 are missing"));
    EXPECT_TRUE(roll.transList.empty());
}

TEST(CampaignAnimTrigger, FiresWhenTheSquaredDistanceIsWithinAndRearmsAfterFourSeconds) {
    Scene s;
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"open", AnimatorControllerParameterType::Trigger});
    AnimatorControllerLayer layer;
    layer.states.push_back({"Idle", "idle", 1, true, 1, {}, {}});
    controller->layers.push_back(layer);
    GameObject& prop = GameObject::create("prop");
    auto& animator = prop.addComponent<Animator>();
    animator.setController(controller);
    GameObject& fx = GameObject::create("fx");
    auto& shown = fx.addComponent<Shown>();
    GameObject& point = GameObject::create("point");
    // The prop stands at the origin. The check has to count 4 * 4 = 16 here: with the z offset
    // added it would be 32, past the largest threshold of 30, and nothing would fire.
    point.transform().setPosition({4, 0, 4});
    auto& t = prop.addComponent<ZqCampaignAnimTrigger>();
    t.judgePoint = Ref<Transform>(point.transform());
    t.animator = Ref<Animator>(animator);
    t.triggerFx = Ref<Transform>(fx.transform());
    t.triggerAnimName = "open";
    t.maxCheckDistance = 30;
    s.engine.step(0.1);
    // This field is the threshold, not the measured distance. It lies between 20 and
    // maxCheckDistance, so the test can rely only on the range and picks a point that is near
    // enough for any value in it.
    EXPECT_GE(t.distance, 20);
    EXPECT_LE(t.distance, 30);
    EXPECT_TRUE(t.isPlaying) << "16 is within the threshold";
    EXPECT_TRUE(animator.GetBool("open"));
    // The first count comes from adding the component to an active object, the second from the
    // trigger, which has to switch the effect off and on again to restart it.
    EXPECT_EQ(shown.count, 2) << "the effect restarted";
    // Cleared by hand, so that a set trigger read later can only come from a new firing.
    animator.ResetTrigger("open");
    // 38 steps of 0.1 s make 3.8 s, just short of the wait. The four steps after them reach 4.2 s,
    // which leaves room for rounding in the summed time.
    for (int i = 0; i < 38; ++i) s.engine.step(0.1);
    EXPECT_FALSE(animator.GetBool("open")) << "not again within 4 s";
    for (int i = 0; i < 4; ++i) s.engine.step(0.1);
    EXPECT_TRUE(animator.GetBool("open")) << "again once 4 s have passed";
    EXPECT_EQ(shown.count, 3);

    t.maxCheckDistance = 15;
    point.transform().setPosition({5, 0, 4});
    animator.ResetTrigger("open");
    // Ten seconds are far longer than the wait of 4 s, so it is the distance that keeps the
    // trigger unset: 5 * 5 = 25 is more than 15.
    for (int i = 0; i < 100; ++i) s.engine.step(0.1);
    EXPECT_FALSE(animator.GetBool("open")) << "25 is past every threshold up to 15";
}

// A world with one detailed object, one coarse renderer and a camera at a given height. With a
// fade distance and a fade width of 10 each, the blend covers the heights from 10 to 20: below it
// the detailed terrain stands alone, above it the coarse one.
struct Terrain : Scene {
    GuildwarTerrainLod* lod = nullptr;
    GameObject* cam = nullptr;
    GameObject* detail = nullptr;
    MeshRenderer* coarse = nullptr;
    explicit Terrain(GuildwarTerrainLod::MoveMode mode, float startHeight = 0) {
        cam = &GameObject::create("cam");
        auto& camera = cam->addComponent<Camera>();
        cam->transform().setPosition({0, startHeight, 0});
        detail = &GameObject::create("detail");
        coarse = &GameObject::create("coarse").addComponent<MeshRenderer>();
        coarse->sharedMaterial = std::make_shared<Material>();
        lod = &GameObject::create("terrain").addComponent<GuildwarTerrainLod>();
        lod->mainCamera = Ref<Camera>(camera);
        lod->terrainLod0 = {Ref<GameObject>(*detail)};
        lod->terrainLod1 = Ref<MeshRenderer>(*coarse);
        lod->fadeDistance = 10;
        lod->fadeWidth = 10;
        lod->mode = mode;
    }
    // The camera moves before the step, so that the frame already works with the new height.
    void at(float h, double dt = 0.02) {
        cam->transform().setPosition({0, h, 0});
        engine.step(dt);
    }
    float alpha() const { return coarse->sharedMaterial->GetColor("_Color").a; }
};

TEST(GuildwarTerrainLod, StaticFollowsTheHeightThroughTheBand) {
    Terrain t(GuildwarTerrainLod::MoveMode::Static);
    t.at(15);
    EXPECT_TRUE(t.detail->activeSelf());
    EXPECT_TRUE(t.coarse->gameObject().activeSelf());
    // (15 - 10) / 10 gives 0.5, which is 127.5 of 255. It can be stored only as 127 or 128, so the
    // tolerance is half a step.
    EXPECT_NEAR(t.alpha(), 0.5f, 0.5f / 255) << "materials keep 8 bits a channel";
    // From 15 to 25 and on to 5 the camera leaves the band and then jumps right across it, and a
    // single frame must still give the proper end state each time.
    t.at(25);
    EXPECT_FALSE(t.detail->activeSelf());
    EXPECT_FLOAT_EQ(t.alpha(), 1);
    t.at(5);
    EXPECT_TRUE(t.detail->activeSelf());
    EXPECT_FALSE(t.coarse->gameObject().activeSelf());
}

TEST(GuildwarTerrainLod, AnimationStepsTheAlphaByItsSpeedAFrame) {
    Terrain t(GuildwarTerrainLod::MoveMode::Animation, 5);
    t.at(5);
    EXPECT_FALSE(t.coarse->gameObject().activeSelf());
    // The frame times differ on purpose. The alpha must still go 0, 0.1, 0.2, 0.3, 0.4, because in
    // this mode it advances by frame and not by elapsed time.
    const double dts[] = {0.02, 0.3, 0.01, 0.1, 0.05};
    std::vector<float> seen;
    // The first frame above the band only begins the move, so the alpha read after it is still 0.
    t.at(25, dts[0]);
    seen.push_back(t.alpha());
    for (int i = 1; i < 5; ++i) {
        t.at(25, dts[i]);
        seen.push_back(t.alpha());
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(seen[static_cast<std::size_t>(i)], 0.1f * static_cast<float>(i), 0.5f / 255) << i;
    // Six more frames take the alpha from 0.4 to 1; the others leave time for the state to settle
    // back to None.
    for (int i = 0; i < 10; ++i) t.at(25);
    EXPECT_EQ(t.lod->state, GuildwarTerrainLod::MoveState::None);
    EXPECT_FALSE(t.detail->activeSelf()) << "the coarse terrain alone";
    EXPECT_FLOAT_EQ(t.alpha(), 1);
    // On the way down the detailed terrain has to be there from the first frame, since the coarse
    // one is turning transparent and would otherwise fade to nothing.
    t.at(5);
    EXPECT_EQ(t.lod->state, GuildwarTerrainLod::MoveState::Down);
    EXPECT_TRUE(t.detail->activeSelf());
    for (int i = 0; i < 15; ++i) t.at(5);
    EXPECT_FALSE(t.coarse->gameObject().activeSelf()) << "the detailed terrain alone";
}

TEST(GuildwarTerrainLod, AtQualityZeroTheStartHeightIsNotTaken) {
    Scene s;
    auto& gfx = GameObject::create("gfx").addComponent<ZqGfxMgr>();
    // The quality manager has to be in place before the terrain starts, because start() depends on
    // its level.
    ZqGfxMgr::SetInstance(&gfx);
    gfx.qualityLevel = 0;
    auto& camera = GameObject::create("cam").addComponent<Camera>();
    camera.transform().setPosition({0, 40, 0});
    auto& lod = GameObject::create("terrain").addComponent<GuildwarTerrainLod>();
    lod.mainCamera = Ref<Camera>(camera);
    s.engine.step(0.02);
    EXPECT_FLOAT_EQ(lod.preDistance, 40) << "None mode still records the height after its frame";
    auto& other = GameObject::create("terrain2").addComponent<GuildwarTerrainLod>();
    other.mainCamera = Ref<Camera>(camera);
    // Called by hand with no frame in between, so that preDistance can come only from start() and
    // not from the recording at the end of a frame. At quality 0 it stays 0, at quality 2 it
    // becomes the camera's height of 40.
    other.start();
    EXPECT_FLOAT_EQ(other.preDistance, 0);
    gfx.qualityLevel = 2;
    other.start();
    EXPECT_FLOAT_EQ(other.preDistance, 40);
}

TEST(SensorCtrl, TiltFollowsTheAccelerometerWithinItsLimit) {
    Scene s;
    PointerInput::of(s.engine).acceleration = {0, 0, -1};
    auto& free = GameObject::create("free").addComponent<SensorCtrl>();
    PointerInput::of(s.engine).acceleration = {0, 0.5f, -1};
    // Five seconds of steps let the smoothed angle settle on its target before it is read.
    for (int i = 0; i < 100; ++i) s.engine.step(0.05);
    EXPECT_NEAR(free.transform().eulerAngles().x, 0.75f, 1e-3) << "maxPosX 0: follows freely";
    EXPECT_NEAR(free.curPosX, 0.75f, 1e-3);

    PointerInput::of(s.engine).acceleration = {0, 0, -1};
    GameObject& held = GameObject::create("held");
    // Kept inactive while the angle and the fields are set, so that the component becomes active
    // with all of them in place.
    held.setActive(false);
    held.transform().setEulerAngles({6, 0, 0});
    auto& limited = held.addComponent<SensorCtrl>();
    limited.accx = 10;
    limited.maxPosX = 5;
    held.setActive(true);
    PointerInput::of(s.engine).acceleration = {0, 0.4f, -1};
    s.engine.step(0.05);
    // The numbers fit a target of 6 + 10 * 0.4 = 10 that is approached by a fifth in this step: 6
    // + 0.2 * 4 = 6.8.
    EXPECT_NEAR(limited.transform().eulerAngles().x, 6.8f, 1e-3) << "above the limit: follows";
    PointerInput::of(s.engine).acceleration = {0, -1.6f, -1};
    s.engine.step(0.05);
    // The target is now 6 - 10 * 1.6 = -10, and a fifth of the way from 6.8 gives 3.44. That is
    // under maxPosX of 5, so curPosX moves on while the transform keeps its last angle.
    EXPECT_NEAR(limited.curPosX, 3.44f, 1e-3);
    EXPECT_NEAR(limited.transform().eulerAngles().x, 6.8f, 1e-3) << "below the limit: stays";
}

TEST(WindController, SetsTheWindGlobalsEveryFrame) {
    Scene s;
    GameObject& go = GameObject::create("wind");
    go.transform().setEulerAngles({0, 90, 0});
    auto& wind = go.addComponent<WindController>();
    wind.NoiseTexture = std::make_shared<Texture2D>();
    wind.WindStrenght = 0.7f;
    s.engine.step(0.02);
    ShaderGlobals& g = ShaderGlobals::current();
    EXPECT_TRUE(g.IsKeywordEnabled("_WIND_ON"));
    EXPECT_EQ(g.textures.at("NoiseTextureFloat"), wind.NoiseTexture);
    const Vector4 d = g.vectors.at("WindDirection");
    // A turn of 90 degrees about y points the object along +x, so the global holds the opposite of
    // its forward direction.
    EXPECT_NEAR(d.x, -1, 1e-5);
    EXPECT_NEAR(d.z, 0, 1e-5);
    EXPECT_FLOAT_EQ(d.w, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(g.floats.at("WindStrenghtFloat")), 0.7f);
    // Speed and turbulence were not set above, so these two are the component's defaults.
    EXPECT_FLOAT_EQ(static_cast<float>(g.floats.at("WindSpeedFloat")), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(g.floats.at("WindTurbulenceFloat")), 0.5f);
    // Clearing the flag is enough to drop the keyword at the next frame; the component itself
    // stays enabled.
    wind.Wind = false;
    s.engine.step(0.02);
    EXPECT_FALSE(g.IsKeywordEnabled("_WIND_ON"));
}

TEST(WaterCtrl, ItsCameraRendersIntoTheTargetTheSurfaceReads) {
    Scene s;
    // The component looks for its reference camera under this name and places its own at the same
    // position.
    GameObject& ui = GameObject::create("ui_camera");
    ui.transform().setPosition({1, 2, 3});
    ui.addComponent<Camera>();
    GameObject& sea = GameObject::create("sea");
    sea.addComponent<MeshRenderer>().sharedMaterial = std::make_shared<Material>();
    auto& water = sea.addComponent<WaterCtrl>();
    water.RenderTarget = std::make_shared<RenderTexture>();
    s.engine.step(0.02);
    Camera* cam = water.RenderCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name(), "water_render");
    EXPECT_TRUE(math::approx(cam->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1);
    // A negative near plane lets an orthographic camera draw what lies behind its own position
    // too.
    EXPECT_FLOAT_EQ(cam->nearClipPlane, -50);
    EXPECT_FALSE(cam->allowHDR);
    EXPECT_FALSE(cam->allowMSAA);
    EXPECT_FALSE(cam->allowDynamicResolution);
    EXPECT_FALSE(cam->useOcclusionCulling);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->targetTexture, water.RenderTarget);
    ASSERT_TRUE(water.SelfMat);
    EXPECT_EQ(water.SelfMat, sea.getComponent<MeshRenderer>()->material()) << "the surface's own instance";
    EXPECT_EQ(water.SelfMat->GetTexture("_SourceTex"), water.RenderTarget);
}

TEST(WaterCtrl, WithoutTheUiCameraItLogsOnceAndIdles) {
    Scene s;
    GameObject& sea = GameObject::create("sea");
    sea.addComponent<MeshRenderer>();
    auto& water = sea.addComponent<WaterCtrl>();
    // The second frame shows that the lookup's failure is reported once and leaves the component
    // without a camera.
    s.engine.step(0.02);
    s.engine.step(0.02);
    EXPECT_EQ(s.log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(s.log.contains("no camera ui_camera"));
    EXPECT_EQ(water.RenderCamera.get(), nullptr);
}

TEST(ZqTest001, WritesItsSeparatorWhenItStarts) {
    Scene s;
    GameObject::create("t").addComponent<ZqTest001>();
    s.engine.step(0.02);
    EXPECT_TRUE(s.log.contains(" -------------------------------------------- "));
}

} // namespace
} // namespace zq
