/*
 * Steps a small engine and checks the helpers that move and animate actors: flight along a Bezier
 * curve, behaviours attached to animator states, a component that sets the animator's speed, and
 * skeleton animation calls with completion functions. Each test makes its own World, or a Rig that
 * adds a skeleton graphic, then changes something, steps time and looks at the result. The state
 * tests share a two-state controller in which setting "go" leads from the first state to the
 * second.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/templates/media_content_types.h"
#include "world/actors/actor_component_readers.h"
#include "world/actors/zq_actor_fly.h"
#include "world/actors/zq_anim_behaviour.h"
#include "world/actors/zq_animator_reset_speed.h"
#include "world/actors/zq_as_clear_trigger.h"
#include "world/actors/zq_fsm_clear_signal.h"
#include "world/actors/zq_rig_anim_mgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace zq {
namespace {

// Resetting singletons on both ends keeps tests apart. The destructor body runs before the members
// go, so the last reset still has a live engine and log.
struct World {
    Engine engine;
    LogCapture log;
    World() { resetSingletons(); }
    ~World() { resetSingletons(); }
    void run(double seconds, double dt = 0.02) {
        // The small slack stops rounding in the summed t from adding a frame when seconds is a
        // multiple of dt: run(0.5) takes 25 steps of 0.02. Other lengths round up, so run(0.05)
        // takes 3.
        for (double t = 0; t + 1e-9 < seconds; t += dt) engine.step(dt);
    }
};

TEST(ActorFly, BezierPointEndsAtItsOuterControlPoints) {
    World w;
    auto& fly = GameObject::create("bird").addComponent<ZqActorFly>();
    const Vector3 p0{1, 2, 3}, p1{4, 0, 0}, p2{0, 9, 0}, p3{7, 7, 7};
    EXPECT_TRUE(math::approx(fly.BezierPoint(0, p0, p1, p2, p3), p0));
    EXPECT_TRUE(math::approx(fly.BezierPoint(1, p0, p1, p2, p3), p3));
    // At one half the cubic weights are 1/8, 3/8, 3/8 and 1/8, hence the common factor 0.125. The
    // inner points p1 and p2 count only in this check, since their weights are zero at both ends.
    EXPECT_TRUE(math::approx(fly.BezierPoint(0.5f, p0, p1, p2, p3), (p0 + p1 * 3 + p2 * 3 + p3) * 0.125f));
    // A progress of 1 or more means the flight is over, so 2 keeps a new component still until Run
    // or Fly.
    EXPECT_FLOAT_EQ(fly.mTime, 2) << "at rest from creation";
}

TEST(ActorFly, RunLiftsByFixedAmountsAndReachesTheEndOnlyAtTheEnd) {
    World w;
    auto& fly = GameObject::create("unit").addComponent<ZqActorFly>();
    fly.Run({0, 0, 0}, {4, 0, 10}, 0);
    EXPECT_FLOAT_EQ(fly.Speed, 0.4f) << "speed 0 keeps the speed";
    EXPECT_TRUE(math::approx(fly.mP1, {0, 2, 3.9f}));
    EXPECT_TRUE(math::approx(fly.mP2, {0, 3, 7}));
    // Half a second at speed 0.4 brings the progress to about 0.2. Both inner control points have
    // x = 0, so x is 4 * 0.2^3 = 0.032, under the 0.05 below, while y has already risen to about
    // 1.
    w.run(0.5);
    const Vector3 early = fly.transform().position();
    EXPECT_NEAR(early.x, 4 * std::pow(fly.mTime, 3.f), 1e-4) << "x grows only with t cubed";
    EXPECT_LT(early.x, 0.05f);
    EXPECT_GT(early.y, 0.5f);
    // At speed 0.4 the flight takes 1 / 0.4 = 2.5 s; with the earlier 0.5 s this makes 2.6 s, just
    // past the end.
    w.run(2.1);
    EXPECT_GE(fly.mTime, 1);
    EXPECT_GE(fly.transform().position().x, 4.f) << "just past the end: the progress is not clamped";
    const Vector3 rest = fly.transform().position();
    w.run(0.5);
    EXPECT_TRUE(math::approx(fly.transform().position(), rest)) << "at rest";
}

TEST(ActorFly, FlyRisesEarlyAndComesDownAtTheEndInOneOverSpeedSeconds) {
    World w;
    auto& fly = GameObject::create("bird").addComponent<ZqActorFly>();
    fly.Fly({0, 0, 10}, 0.5f, 5);
    float highest = 0, highestAt = 0;
    double t = 0;
    // The limit of 5 s ends the loop if the flight never finishes, so the test fails on the time
    // check instead of hanging.
    while (fly.mTime < 1 && t < 5) {
        w.engine.step(0.02);
        t += 0.02;
        if (fly.transform().position().y > highest) {
            highest = fly.transform().position().y;
            // Stores progress, not seconds, so the check for an early rise does not depend on the
            // speed.
            highestAt = fly.mTime;
        }
    }
    // The tolerance is one 0.02 s frame plus a little rounding, as the end is noticed only on a
    // frame.
    EXPECT_NEAR(t, 2.0, 0.021) << "speed 0.5 takes 2 s";
    EXPECT_GT(highest, 2.f);
    EXPECT_LT(highestAt, 0.5f) << "rises early";
    EXPECT_NEAR(fly.transform().position().y, 0, 0.05);
    EXPECT_NEAR(fly.transform().position().z, 10, 0.3);
    // Negative speed and height leave the former values in place, as speed 0 does in Run.
    fly.Fly({0, 0, 0}, -1, -1);
    EXPECT_FLOAT_EQ(fly.Speed, 0.5f);
    EXPECT_FLOAT_EQ(fly.FlyHeight, 5);
    const Vector3 end = fly.GetEndPoint({1, 1, 1}, 2, 3);
    // Only the horizontal distance and the height are checked, so the heading may be anything.
    EXPECT_NEAR(std::hypot(end.x - 1, end.z - 1), 3, 1e-4);
    EXPECT_FLOAT_EQ(end.y, 3);
}

// A controller with states A (on which the helpers sit) and B, A going to B
// while "go" is set.
std::shared_ptr<AnimatorController> controller(std::vector<std::shared_ptr<StateMachineBehaviour>> onA,
                                               std::vector<std::shared_ptr<StateMachineBehaviour>> onB) {
    auto c = std::make_shared<AnimatorController>();
    // Comparing through std::string matches the text; two plain char pointers would compare
    // addresses.
    for (const char* name : {"go", "attack", "hit"})
        c->parameters.push_back({name, name == std::string("go") ? AnimatorControllerParameterType::Bool
                                                                 : AnimatorControllerParameterType::Trigger});
    AnimatorControllerLayer layer;
    AnimatorControllerState a{"A", "a", 1, false, 1, {}, std::move(onA)};
    // Only A has a way out. B has no transitions, so a controller that reached it stays there.
    a.transitions.push_back({"B", {{AnimatorConditionMode::If, "go", 0}}});
    AnimatorControllerState b{"B", "b", 1, false, 1, {}, std::move(onB)};
    layer.states = {a, b};
    c->layers.push_back(layer);
    return c;
}

TEST(StateBehaviours, ClearSignalResetsItsTriggerInTheFirstFifthOnly) {
    World w;
    auto signal = std::make_shared<ZqFSMClearSignal>();
    signal->triggerName = "attack";
    signal->duration = 0.2f;
    auto& animator = GameObject::create("model").addComponent<Animator>();
    animator.setController(controller({signal}, {}));
    std::vector<bool> kept;
    for (int frame = 0; frame < 20; ++frame) {
        // Set again before every step, because a reset in the previous frame may have cleared it.
        // No transition uses "attack", so only the helper can take it away.
        animator.SetTrigger("attack");
        w.engine.step(0.05);
        kept.push_back(animator.GetBool("attack"));
    }
    // Normalized time 0.05 a frame: reset up to 0.2 (four frames), kept after.
    for (int frame = 0; frame < 20; ++frame) EXPECT_EQ(kept[frame], frame >= 4) << "frame " << frame;
}

TEST(StateBehaviours, LeavingClearsTriggersAndEnteringResetsTheSpeed) {
    World w;
    auto clear = std::make_shared<ZqASClearTrigger>();
    clear->ClearTrigger = {"attack", "hit"};
    auto& animator = GameObject::create("model").addComponent<Animator>();
    animator.setController(controller({clear}, {std::make_shared<ZqAnimatorResetSpeed>()}));
    // Lets the animator settle in A first, so that the later step is a real exit from A.
    w.engine.step(0.02);
    animator.speed = 3;
    animator.SetTrigger("attack");
    animator.SetTrigger("hit");
    w.engine.step(0.02);
    EXPECT_TRUE(animator.GetBool("attack")) << "kept while the state runs";
    EXPECT_FLOAT_EQ(animator.speed, 3);
    // One step must both leave A, which clears the triggers, and enter B, which puts the speed
    // back from 3 to 1.
    animator.SetBool("go", true);
    w.engine.step(0.02);
    EXPECT_EQ(animator.currentStateName(0), "B");
    EXPECT_FALSE(animator.GetBool("attack"));
    EXPECT_FALSE(animator.GetBool("hit"));
    EXPECT_FLOAT_EQ(animator.speed, 1) << "entering B";
}

TEST(StateBehaviours, ControllerStatesAndTemplatesNameTheHelpers) {
    World w;
    // Registering the actor content also makes the state behaviours known by name in
    // MediaContentTypes, where the lookups below find them.
    registerActorsContent(content::TemplateComponentReaders::Instance());
    auto& types = MediaContentTypes::Instance();
    using nlohmann::json;
    // In nlohmann JSON a brace list becomes an object only if each element is a pair starting with
    // a string. So {"a", "b"} is an array of two strings, while the pairs around it form an
    // object.
    auto clear = std::dynamic_pointer_cast<ZqASClearTrigger>((*types.behaviour("ZqASClearTrigger"))(
        json{{"type", "ZqASClearTrigger"}, {"ClearTrigger", {"a", "b"}}}));
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->ClearTrigger, (std::vector<std::string>{"a", "b"}));
    auto signal = std::dynamic_pointer_cast<ZqFSMClearSignal>(
        (*types.behaviour("ZqFSMClearSignal"))(json{{"triggerName", "t"}, {"duration", 0.3}}));
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->triggerName, "t");
    EXPECT_FLOAT_EQ(signal->duration, 0.3f);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZqAnimatorResetSpeed>(
        (*types.behaviour("ZqAnimatorResetSpeed"))(json::object())));
    // A number where the list of names belongs must throw, not yield an empty list.
    EXPECT_THROW((*types.behaviour("ZqASClearTrigger"))(json{{"ClearTrigger", 3}}), std::exception);
}

TEST(AnimBehaviour, GivesItsAnimatorTheSpeedWhenItStarts) {
    World w;
    GameObject& model = GameObject::create("model");
    auto& animator = model.addComponent<Animator>();
    model.addComponent<ZqAnimBehaviour>().speed = 2.5f;
    // This object has no animator, so the step below also covers a component with nothing to set.
    GameObject::create("bare").addComponent<ZqAnimBehaviour>();
    // Adding the component changes nothing yet; the speed is handed over during the first step.
    EXPECT_FLOAT_EQ(animator.speed, 1);
    w.engine.step(0.02);
    EXPECT_FLOAT_EQ(animator.speed, 2.5f);
}

// Deriving from World means the engine exists before the graphic is created. "idle" lasts 1 s and
// "win" 0.5 s, and the timings in the tests below follow from these lengths.
struct Rig : World {
    SkeletonGraphic* graphic = nullptr;
    Rig() {
        auto data = std::make_shared<SkeletonData>();
        data->animations = {{"idle", 1.0f}, {"win", 0.5f}};
        graphic = &GameObject::create("rig").addComponent<SkeletonGraphic>();
        graphic->setSkeletonData(data);
    }
};

TEST(RigAnimMgr, PlayRigAnimStartsFromTheSetupPoseOnACleanState) {
    Rig r;
    // Put on track 1 while the call below plays on track 0, so finding track 1 empty afterwards
    // shows that all tracks are cleared, not just the one used.
    r.graphic->AnimationState().SetAnimation(1, "win", true);
    const int poses = r.graphic->skeleton().setupPoses();
    ZqRigAnimMgr::PlayRigAnim(r.graphic, "idle", true, 0);
    EXPECT_EQ(r.graphic->skeleton().setupPoses(), poses + 1);
    EXPECT_FALSE(r.graphic->AnimationState().GetCurrent(1)) << "every track cleared";
    ASSERT_TRUE(r.graphic->AnimationState().GetCurrent(0));
    EXPECT_EQ(r.graphic->AnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(r.graphic->AnimationState().GetCurrent(0)->loop);
    EXPECT_FLOAT_EQ(ZqRigAnimMgr::GetRigAnimTime(r.graphic, "win"), 0.5f);
    ZqRigAnimMgr::StopAnim(r.graphic, 0, 0.2f);
    // Stopping leaves an empty animation on the track, with the mix time as its fade, so
    // GetCurrent(0) is not null here.
    EXPECT_EQ(r.graphic->AnimationState().GetCurrent(0)->animation, SkeletonAnimationState::kEmpty);
    EXPECT_FLOAT_EQ(r.graphic->AnimationState().GetCurrent(0)->mixDuration, 0.2f);
}

TEST(RigAnimMgr, UnknownAnimationsWarnAndChangeNothing) {
    Rig r;
    // Something valid plays first, so that the failed calls have a state they could wrongly
    // change.
    ZqRigAnimMgr::PlayRigAnim(r.graphic, "idle", false, 0);
    int calls = 0;
    ZqRigAnimMgr::PlayAnim(
        r.graphic, "fly", [&] { ++calls; }, false, 0);
    ZqRigAnimMgr::PlayRigAnim(nullptr, "idle", false, 0);
    ZqRigAnimMgr::PlayAnim(
        nullptr, "idle", [&] { ++calls; }, false, 0);
    EXPECT_FLOAT_EQ(ZqRigAnimMgr::GetRigAnimTime(r.graphic, "fly"), 0);
    EXPECT_EQ(r.graphic->AnimationState().completeHandlerCount(), 0u) << "no handler registered";
    EXPECT_EQ(r.graphic->AnimationState().GetCurrent(0)->animation, "idle");
    EXPECT_TRUE(r.log.contains(
        "ZqRigAnimMgr.PlayAnim: the animation fly does not exist in rig, check its animation files"));
    EXPECT_TRUE(r.log.contains(
        "ZqRigAnimMgr.PlayRigAnim: the animation idle does not exist, check its animation files"));
    EXPECT_TRUE(r.log.contains("ZqRigAnimMgr.GetRigAnimTime: no animation fly in rig"));
    // The three messages above make up the whole count, so PlayAnim on a null graphic adds no
    // warning.
    EXPECT_EQ(r.log.count(LogLevel::Warning), 3u);
}

TEST(RigAnimMgr, PlayAnimCallsOnceAtTheFirstCompletionAndLetsGo) {
    Rig r;
    int calls = 0;
    ZqRigAnimMgr::PlayAnim(
        r.graphic, "win", [&] { ++calls; }, true, 0);
    EXPECT_EQ(r.graphic->AnimationState().completeHandlerCount(), 1u);
    r.run(0.4);
    EXPECT_EQ(calls, 0);
    // By 2.4 s "win" has finished its 0.5 s loop four times, yet the count must stay at 1.
    r.run(2.0);
    EXPECT_EQ(calls, 1) << "a looping animation calls at the end of its first loop only";
    EXPECT_EQ(r.graphic->AnimationState().completeHandlerCount(), 0u);

    // The exception must not escape the engine's step: it is logged with its text, and the handler
    // is still removed.
    ZqRigAnimMgr::PlayAnim(
        r.graphic, "win", [] { throw std::runtime_error("boom"); }, false, 0);
    r.run(1);
    EXPECT_TRUE(r.log.contains("ZqRigAnimMgr.PlayAnim: the completion function failed: boom"));
    EXPECT_EQ(r.graphic->AnimationState().completeHandlerCount(), 0u) << "removed all the same";

    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    ZqRigAnimMgr::PlayAnim(
        r.graphic, "idle", [held] { ++*held; }, false, 0);
    // Leaves the copy captured by the completion function as the only owner, so watch expires
    // exactly when that function is released.
    held.reset();
    // Keeps the animation state alive past the graphic. Without it the state could die with the
    // graphic and free the function anyway, and the test would not show that the handler lets go.
    auto state = r.graphic->animationStateShared();
    destroy(r.graphic->gameObject());
    // Far shorter than the 1 s of "idle", so the release cannot come from a normal completion.
    r.run(0.1);
    EXPECT_TRUE(watch.expired()) << "the destroyed graphic's handler let go of its function";
}

} // namespace
} // namespace zq
