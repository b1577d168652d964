/*
 * Tests the controller that drives an Animator state machine and takes action durations from
 * attackData. The fixture builds a child Animator with the states idle and slash, a controller on
 * the root and action data for slash alone, then steps the engine once so that the controller
 * finds the animator. Tests then play by state name and read the Animator to see the cross-fade,
 * speed, parameters and state that resulted. The last test adds an EngRootMotion, which the others
 * do without.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "render/animation/eng_animator_controller.h"

#include <gtest/gtest.h>

namespace zq::RavorOzadod::Battle {
namespace {

struct EngController : ::testing::Test {
    LogCapture log;
    Engine engine;
    Animator* animator = nullptr;
    EngAnimatorController* ctl = nullptr;
    EngController() {
        resetSingletons();
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"ShootAngle", AnimatorControllerParameterType::Float},
                         {"aim", AnimatorControllerParameterType::Float}};
        AnimatorControllerLayer base;
        // State and clip names differ so that a test can tell which of the two is reported.
        base.states = {AnimatorControllerState{"idle", "idle_clip", 2, true, 1, {}, {}},
                       AnimatorControllerState{"slash", "slash_clip", 1, false, 1, {}, {}}};
        c->layers = {base};
        GameObject& root = GameObject::create("hero");
        GameObject& body = GameObject::create("body", &root.transform());
        animator = &body.addComponent<Animator>();
        animator->setController(c);
        ctl = &root.addComponent<EngAnimatorController>();
        ctl->attackData = std::make_shared<ActionClipDataAssets>();
        auto slash = std::make_shared<ActionClip>();
        slash->anim.animName = "slash";
        // Half of the state's length of 1, so that progress measured on the wrong one would show.
        slash->anim.duration = 0.5f;
        ctl->attackData->attackList.push_back(slash);
        engine.step(0.1);
    }
    ~EngController() override { resetSingletons(); }
};

TEST_F(EngController, PlayCrossFadesInFixedTimeAndTakesTheState) {
    EXPECT_EQ(ctl->controller.get(), animator);
    EXPECT_EQ(ctl->shootAngle, Animator::StringToHash("ShootAngle"));
    // The clip's name is reported, not the state's.
    EXPECT_EQ(*ctl->GetCurrentAnimationName(), "idle_clip");
    ctl->Play("slash", 0.25f, false, 0, 0.1f, 1, ActionClipKey::None);
    EXPECT_EQ(animator->stateChanges().back().to, "slash");
    EXPECT_EQ(animator->stateChanges().back().reason, "CrossFadeInFixedTime");
    EXPECT_TRUE(animator->IsInTransition(0)) << "idle fades out over the play's 0.1 s";
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.1f);
    EXPECT_EQ(animator->GetAnimatorTransitionInfo(0).from, "idle");
    EXPECT_FLOAT_EQ(ctl->GetCurrentLength(), 1);
    // The state record already holds the start time passed to Play.
    EXPECT_NEAR(ctl->state.normalizedTime, 0.25f, 1e-5f);
    EXPECT_EQ(*ctl->GetCurrentAnimationName(), "slash_clip");
    ctl->setTimeScale(0.5f);
    ctl->SetPlaySpeed(2);
    EXPECT_FLOAT_EQ(animator->speed, 1);
    ctl->Pause();
    EXPECT_FALSE(ctl->IsPlaying());
    ctl->Resume();
    EXPECT_TRUE(ctl->IsPlaying());
    ctl->SetShootAngle(30);
    EXPECT_FLOAT_EQ(animator->GetFloat("ShootAngle"), 30);
    ctl->SetParameter(Animator::StringToHash("aim"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("aim"), 0.5f);
}

TEST_F(EngController, ProgressFollowsTheActionsDurationAndWraps) {
    EXPECT_EQ(ctl->GetCurrentAnimationProgress(0), 0) << "nothing played";
    ctl->Play("slash", 0, false, 0, 0.1f, 1, ActionClipKey::None);
    engine.step(0.2);
    // 0.2 s of the action's 0.5 s; measured on the state's own length it would be 0.2.
    EXPECT_NEAR(ctl->GetCurrentAnimationProgress(0), 0.4f, 1e-5f);
    // 0.2 s plus 0.4 s makes 0.6 s, and 0.6 / 0.5 is 1.2.
    engine.step(0.4);
    EXPECT_NEAR(ctl->GetCurrentAnimationProgress(0), 0.2f, 1e-4f) << "1.2 of the duration, wrapped";
    ctl->Stop();
    EXPECT_EQ(ctl->GetCurrentAnimationProgress(0), 0) << "a stopped animator";
    // idle has a state to play but no entry in attackList, so there is no duration to measure
    // against.
    ctl->Play("idle", 0, false, 0, 0.1f, 1, ActionClipKey::None);
    EXPECT_EQ(ctl->GetCurrentAnimationProgress(0), 0) << "no action data for idle";
    EXPECT_FLOAT_EQ(ctl->RootMotionRatio(), 1) << "without the component";
    EXPECT_FALSE(ctl->UseRootMotion());
    // There is no component to reach, so both calls need only return.
    ctl->InitRootMotion(true);
    ctl->SetActivateRootMotionFlag(false);
}

// A float parameter set by its id is the one the state machine reads: it
// moves idle to slash through a transition on it; an id no parameter has
// changes nothing.
TEST_F(EngController, AParameterSetByIdDrivesTheStateMachine) {
    // Works on a copy, so the controller in use is not altered while the animator still holds it.
    auto c = std::make_shared<AnimatorController>(*animator->runtimeAnimatorController());
    c->layers[0].states[0].transitions.push_back({"slash", {{AnimatorConditionMode::Greater, "aim", 0.4f}}, false, 1, 0});
    animator->setController(c);
    // Below the threshold of 0.4, so the step must leave the machine in idle.
    ctl->SetParameter(Animator::StringToHash("aim"), 0.3f);
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(0), "idle");
    // The unknown id must neither fail nor create a parameter.
    ctl->SetParameter(Animator::StringToHash("no such parameter"), 1);
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("no such parameter")));
    // Above 0.4, so the transition is taken on the next step.
    ctl->SetParameter(Animator::StringToHash("aim"), 0.5f);
    engine.step(0.1);
    EXPECT_EQ(animator->currentStateName(0), "slash");
    EXPECT_FLOAT_EQ(animator->getFloat(Animator::StringToHash("aim")), 0.5f);
}

TEST_F(EngController, RootMotionGoesThroughTheComponent) {
    // Added after the fixture's step, so the controller has to find it at a later call.
    auto& rm = ctl->gameObject().addComponent<EngRootMotion>();
    rm.animator = Ref<Animator>(animator);
    engine.step(0.1);
    ctl->InitRootMotion(true);
    EXPECT_TRUE(animator->applyRootMotion);
    ctl->SetActivateRootMotionFlag(false);
    EXPECT_FALSE(rm.setActive);
    ctl->setRootMotionRatio(0.5f);
    EXPECT_FLOAT_EQ(ctl->RootMotionRatio(), 0.5f);
    ctl->InitRootMotion(false);
    EXPECT_FALSE(animator->applyRootMotion);
}

} // namespace
} // namespace zq::RavorOzadod::Battle
