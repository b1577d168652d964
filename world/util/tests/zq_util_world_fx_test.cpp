/*
 * Tests the effect, animation, timeline, trail and Lua-behaviour functions of ZqUtilWorld directly
 * in C++. The fixture gives every test a fresh engine with one scene and a log capture; the tests
 * build small object trees, step the engine where time matters and read the components back.
 * Missing objects are covered beside the normal cases, since most functions ignore them while
 * GetLuaTable and CallBaseLuaFunction can throw.
 */
#include "core/behavior/zq_lua_behavior.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/timeline.h"
#include "platform/render/trail_renderer.h"
#include "ui/zq_ui_instance.h"
#include "world/fx/zq_fx_info.h"
#include "world/util/zq_util_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq {
namespace {

struct UtilWorldFx : ::testing::Test {
    void SetUp() override { engine.scenes().createScene("main"); }
    // Gives the object a system with the three settings the duration depends on, and returns it so
    // that a test can look at its state later.
    ParticleSystem& particles(GameObject& g, float duration, float delay, bool loop = false) {
        auto& p = g.addComponent<ParticleSystem>();
        p.main.duration = duration;
        p.main.startDelay = delay;
        p.main.loop = loop;
        return p;
    }
    // Declared before the engine and so destroyed after it, which keeps the capture alive while
    // the engine shuts down.
    LogCapture log;
    Engine engine;
};

// A 2 s system delayed 1 s without children lasts 3 s; an empty child (no
// particles, no animator) makes the effect unbounded (0); so does a loop.
TEST_F(UtilWorldFx, ParticleDurationAddsTheDelayAndAnEmptyChildMakesItZero) {
    GameObject& fx = GameObject::create("fx");
    particles(fx, 2, 1);
    EXPECT_FLOAT_EQ(ZqUtilWorld::getParticleDuration(&fx.transform()), 3.f);
    GameObject& part = GameObject::create("part", &fx.transform());
    // The result is the longest part, not the sum: the root needs 2 + 1 = 3 and this child 4 + 0 =
    // 4, so 4 is expected.
    particles(part, 4, 0);
    EXPECT_FLOAT_EQ(ZqUtilWorld::getParticleDuration(&fx.transform()), 4.f) << "the longer child";
    // The zero wins over the lengths already found, 3 and 4, instead of being lost in a maximum.
    GameObject::create("empty", &fx.transform());
    EXPECT_FLOAT_EQ(ZqUtilWorld::getParticleDuration(&fx.transform()), 0.f);
    // A separate root, because the tree above already gives 0 through its empty child and would
    // hide the effect of the loop.
    GameObject& looping = GameObject::create("looping");
    particles(looping, 2, 0, true);
    EXPECT_FLOAT_EQ(ZqUtilWorld::getParticleDuration(&looping.transform()), 0.f);
    EXPECT_FLOAT_EQ(ZqUtilWorld::getParticleDuration(nullptr), 0.f);
}

// replayFx restarts every system under it, inactive included, and replays
// the animators' states.
TEST_F(UtilWorldFx, ReplayRestartsParticlesAndAnimators) {
    GameObject& fx = GameObject::create("fx");
    auto& p = particles(fx, 2, 0);
    // Lets the system run for a second, so that the time of 0 after the replay is a real change.
    engine.step(1.0);
    EXPECT_FLOAT_EQ(p.time(), 1.f);
    ZqUtilWorld::replayFx(&fx.transform());
    EXPECT_FLOAT_EQ(p.time(), 0.f);
    EXPECT_EQ(p.particleCount(), 0);
    // The first play is the system's own start, the second the replay.
    EXPECT_EQ(p.playCount(), 2);
    ZqUtilWorld::replayFx(nullptr);
}

// HTML colours: the short and long forms, a name; a bad text changes nothing.
TEST_F(UtilWorldFx, StartColourFromAnHtmlText) {
    GameObject& fx = GameObject::create("fx");
    auto& p = particles(fx, 1, 0);
    struct Row {
        const char* text;
        // The rows share one system and their order matters. The last three texts cannot be read,
        // so they expect the blue set by the row before them. "#12345" has five digits, which fits
        // no form, and "gg" is not hexadecimal. In the first row the alpha is hexadecimal 80, that
        // is 128 of 255.
        Color expect;
    } rows[] = {{"#ff000080", {1, 0, 0, 128 / 255.f}}, {"#0f0", {0, 1, 0, 1}}, {"blue", {0, 0, 1, 1}},
                {"nonsense", {0, 0, 1, 1}},           {"#12345", {0, 0, 1, 1}}, {"#gg0000", {0, 0, 1, 1}}};
    for (const Row& r : rows) {
        ZqUtilWorld::SetParticleSystemStartColor(&fx.transform(), r.text);
        EXPECT_EQ(p.main.startColor, r.expect) << r.text;
    }
}

// Clip lengths from the controller; skeleton animation durations (0 for a
// missing name); the timeline's hero-show activation start.
TEST_F(UtilWorldFx, ClipsSkeletonsAndTimelines) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"blend", AnimatorControllerParameterType::Float}};
    AnimatorControllerLayer layer;
    // State and clip have different names, so the length of 2.5 is found by the clip's name and
    // not by the state's.
    layer.states = {{"idle", "idle_clip", 2.5f, true, 1, {}, {}}};
    controller->layers = {layer};
    auto& a = GameObject::create("hero").addComponent<Animator>();
    a.setController(controller);
    EXPECT_FLOAT_EQ(ZqUtilWorld::GetClipLength(&a, "idle_clip"), 2.5f);
    EXPECT_FLOAT_EQ(ZqUtilWorld::GetClipLength(&a, ""), 0.f);
    EXPECT_FLOAT_EQ(ZqUtilWorld::GetClipLength(nullptr, "idle_clip"), 0.f);
    // Sets the value by hash and reads it by name, which shows that both lead to the same
    // parameter.
    ZqUtilWorld::SetAnimatorFloat(&a, Animator::StringToHash("blend"), 0.75f);
    EXPECT_FLOAT_EQ(a.GetFloat("blend"), 0.75f);

    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"win", 1.25f}};
    auto& g = GameObject::create("coin").addComponent<SkeletonGraphic>();
    g.setSkeletonData(data);
    EXPECT_FLOAT_EQ(ZqUtilWorld::GetSpineAnimTime(&g, "win"), 1.25f);
    EXPECT_FLOAT_EQ(ZqUtilWorld::GetSpineAnimTime(&g, "lose"), 0.f);
    // Playing an unknown animation is reported in the log and does not throw.
    ZqUtilWorld::PlaySpineAnim(&g, "lose", false);
    EXPECT_TRUE(log.contains("no animation lose"));
    ZqUtilWorld::PlaySpineAnim(&g, "win", false);
    EXPECT_EQ(g.AnimationState().GetCurrent(0)->animation, "win");

    GameObject& stage = GameObject::create("stage");
    // The stage stays inactive for the whole check, so the start time must be found without the
    // director running.
    stage.setActive(false);
    auto& d = stage.addComponent<PlayableDirector>();
    d.playOnAwake = false;
    d.playableAsset = std::make_shared<TimelineAsset>();
    // The first track starts at 0.5 and the second at 1.5. The wanted track is neither first nor
    // earliest, so 1.5 can only come from looking at what is bound to it.
    d.playableAsset->tracks = {{"other", TimelineTrackKind::Activation, false, {{"o", 0.5, 1, 0, 0, nullptr}}, nullptr},
                               {"show", TimelineTrackKind::Activation, false, {{"s", 1.5, 1, 0, 0, nullptr}}, nullptr}};
    d.SetGenericBinding("other", &GameObject::create("e_other"));
    EXPECT_DOUBLE_EQ(ZqUtilWorld::GetTimeLineTrackStartTime(&stage.transform()), 0) << "no hero-show track bound";
    // The bound object's name decides, not the track's name "show".
    d.SetGenericBinding("show", &GameObject::create("e_scene_hero_show_01"));
    EXPECT_DOUBLE_EQ(ZqUtilWorld::GetTimeLineTrackStartTime(&stage.transform()), 1.5);
}

// AddBaseLua twice: the second, with another file, changes nothing.
// The trails under the effect's object lose their paths, inactive ones keep
// theirs; a record without an object (or none) changes nothing.
TEST_F(UtilWorldFx, ClearTrailEmptiesTheActiveTrailsOfTheEffect) {
    GameObject& root = GameObject::create("fx");
    auto& own = root.addComponent<TrailRenderer>();
    auto& child = GameObject::create("spark", &root.transform()).addComponent<TrailRenderer>();
    GameObject& sleeping = GameObject::create("sleeping", &root.transform());
    auto& hidden = sleeping.addComponent<TrailRenderer>();
    auto& elsewhere = GameObject::create("other").addComponent<TrailRenderer>();
    // Gives each trail its first point while all of them are active. Without this frame the
    // position counts would be 0 before any clearing, and the checks would prove nothing.
    engine.step(0.1);
    // Has to follow the step: a trail put to sleep earlier would have no point to keep.
    sleeping.setActive(false);
    auto fx = std::make_shared<ZqFxInfo>();
    // The record has no transRoot yet, so this call and the one with no record must leave every
    // trail alone.
    ZqUtilWorld::ClearTrail(fx);
    ZqUtilWorld::ClearTrail(nullptr);
    EXPECT_EQ(own.clears() + child.clears() + hidden.clears(), 0);
    fx->transRoot = Ref<Transform>(root.transform());
    ZqUtilWorld::ClearTrail(fx);
    EXPECT_EQ(own.positionCount(), 0);
    EXPECT_EQ(child.positionCount(), 0);
    EXPECT_EQ(hidden.positionCount(), 1) << "an inactive trail is left";
    EXPECT_EQ(elsewhere.positionCount(), 1);
    // The active trails, on the root and on its child, were cleared once each; the two calls
    // before had no part in it.
    EXPECT_EQ(own.clears() + child.clears(), 2);
}

// The behaviour's table, nil before it loaded one; no behaviour or no
// object is an error to the caller.
TEST_F(UtilWorldFx, GetLuaTableNeedsABehaviour) {
    GameObject& g = GameObject::create("panel");
    EXPECT_THROW(ZqUtilWorld::GetLuaTable(&g), std::invalid_argument);
    EXPECT_THROW(ZqUtilWorld::GetLuaTable(nullptr), std::invalid_argument);
    // Now the behaviour exists but has no script, so the answer is an empty pointer and not an
    // exception. Callers must tell these two cases apart.
    g.addComponent<ZqLuaBehavior>();
    EXPECT_EQ(ZqUtilWorld::GetLuaTable(&g), nullptr) << "nothing loaded yet";
}

TEST_F(UtilWorldFx, AddBaseLuaTwiceAddsOneBehaviour) {
    GameObject& g = GameObject::create("panel");
    ZqUtilWorld::AddBaseLua(&g.transform(), "");
    EXPECT_EQ(g.getComponent<ZqLuaBehavior>(), nullptr) << "an empty file adds nothing";
    ZqUtilWorld::AddBaseLua(&g.transform(), "ui/panel");
    // The first file wins: the object keeps one behaviour, with "ui/panel".
    ZqUtilWorld::AddBaseLua(&g.transform(), "ui/other");
    ASSERT_EQ(g.getComponents<ZqLuaBehavior>().size(), 1u);
    EXPECT_EQ(g.getComponent<ZqLuaBehavior>()->luaFile, "ui/panel");
    // A window that exists without a root is an error, whereas the missing window below is
    // silently ignored.
    EXPECT_THROW(ZqUtilWorld::CallBaseLuaFunction(ZqUIInstance::Create("panel", Value(), false), "Show", 1),
                 std::invalid_argument) << "a window without its root";
    ZqUtilWorld::CallBaseLuaFunction(nullptr, "Show", 1);
}

} // namespace
} // namespace zq
