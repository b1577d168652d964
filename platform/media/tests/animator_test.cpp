#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/animator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zq {
namespace {

// Writes each call it gets into a shared list, so the order across enter,
// update and exit is what a test reads.
struct Calls : StateMachineBehaviour {
    explicit Calls(std::vector<std::string>* out) : out(out) {}
    std::shared_ptr<StateMachineBehaviour> clone() const override { return std::make_shared<Calls>(*this); }
    void OnStateEnter(Animator& a, const AnimatorStateInfo& i, int layer) override { note(a, "enter", i, layer); }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& i, int layer) override { note(a, "update", i, layer); }
    void OnStateExit(Animator& a, const AnimatorStateInfo& i, int layer) override { note(a, "exit", i, layer); }
    void note(Animator& a, const char* what, const AnimatorStateInfo& i, int layer) {
        out->push_back(std::string(what) + " " + a.currentStateName(layer) + " " +
                       std::to_string(static_cast<int>(i.normalizedTime * 100 + 0.5f)));
    }
    std::vector<std::string>* out;
};

std::shared_ptr<AnimatorController> fighter(std::vector<std::string>* calls) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"attack", AnimatorControllerParameterType::Trigger},
                     {"speed", AnimatorControllerParameterType::Float}};
    AnimatorControllerLayer base;
    AnimatorControllerState idle{"idle", "idle", 2, true, 1, {}, {}};
    idle.transitions.push_back({"attack", {{AnimatorConditionMode::If, "attack", 0}}, false, 1, 0.1f});
    AnimatorControllerState attack{"attack", "attack", 1, false, 2, {}, {std::make_shared<Calls>(calls)}};
    attack.transitions.push_back({"idle", {}, true, 1, 0});
    base.states = {idle, attack};
    c->layers = {base};
    return c;
}

TEST(Animator, TheHashIsTheCrc32OfTheName) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // CRC-32 of "123456789" is the check value 0xCBF43926.
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("123456789")), 0xCBF43926u);
}

// A trigger moves idle to attack (speed 2 over a 1 s clip) and is consumed;
// the attack state's behaviour sees enter, its updates and exit; the exit
// time brings it back to idle half a second later.
TEST(Animator, ATriggerTransitionWithItsBehavioursCalls) {
    Engine engine;
    engine.scenes().createScene("main");
    std::vector<std::string> calls;
    auto& anim = GameObject::create("hero").addComponent<Animator>();
    anim.setController(fighter(&calls));
    EXPECT_EQ(anim.currentStateName(0), "idle");
    engine.step(0.25);
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);

    anim.SetTrigger("attack");
    EXPECT_TRUE(anim.GetBool("attack"));
    engine.step(0.25);
    EXPECT_EQ(anim.currentStateName(0), "attack");
    EXPECT_FALSE(anim.GetBool("attack")) << "a transition consumes its trigger";
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("attack"));
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Base Layer.attack"));
    engine.step(0.25);
    engine.step(0.25);
    EXPECT_EQ(anim.currentStateName(0), "idle") << "the exit time (1.0) is reached after 0.5 s at speed 2";
    EXPECT_EQ(calls, (std::vector<std::string>{"enter attack 0", "update attack 50", "exit attack 100"}));
    ASSERT_EQ(anim.stateChanges().size(), 3u);
    EXPECT_EQ(anim.stateChanges()[0].reason, "default");
    EXPECT_EQ(anim.stateChanges()[1].reason, "transition");
    EXPECT_EQ(anim.stateChanges()[2].to, "idle");
}

// Play by name or by hash; hash 0 restarts the current state; the
// animator's speed scales game time; a state it does not have warns.
TEST(Animator, PlayByNameHashAndZeroAndSpeed) {
    Engine engine;
    engine.scenes().createScene("main");
    std::vector<std::string> calls;
    auto& anim = GameObject::create("hero").addComponent<Animator>();
    anim.setController(fighter(&calls));
    anim.speed = 0.5f;
    engine.step(1.0);
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    anim.Play(0);
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f) << "hash 0 restarts";
    anim.Play(Animator::StringToHash("attack"), 0, 0.5f);
    EXPECT_EQ(anim.currentStateName(0), "attack");
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    anim.Play("nothing");
    EXPECT_EQ(anim.currentStateName(0), "attack");
    engine.time().setTimeScale(0);
    engine.step(1.0);
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "game time stood still";
}

// Each object works on its own behaviour copies; an instantiated copy has
// the controller and starts at the default state.
TEST(Animator, ObjectsSharingAControllerKeepTheirOwnBehaviours) {
    Engine engine;
    engine.scenes().createScene("main");
    std::vector<std::string> calls;
    auto controller = fighter(&calls);
    auto& a = GameObject::create("a").addComponent<Animator>();
    a.setController(controller);
    auto& copy = instantiate(a.gameObject());
    auto* b = copy.getComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->runtimeAnimatorController(), controller);
    a.Play("attack");
    EXPECT_EQ(b->currentStateName(0), "idle");
    EXPECT_EQ(calls.size(), 1u);
}

// A fixed-time cross-fade enters the new state at once while the state it
// leaves plays on beside it: the clips' weights follow the fade, and the fade
// ends after its seconds of game time × the animator's speed.
TEST(Animator, AFixedTimeCrossFadeBlendsTheLeftStateOut) {
    Engine engine;
    engine.scenes().createScene("main");
    std::vector<std::string> calls;
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer base;
    base.states = {AnimatorControllerState{"walk", "walk_clip", 2, true, 1, {}, {}},
                   AnimatorControllerState{"run", "run_clip", 1, true, 1, {}, {std::make_shared<Calls>(&calls)}}};
    c->layers = {base};
    auto& anim = GameObject::create("hero").addComponent<Animator>();
    anim.setController(c);
    engine.step(0.5); // walk at 0.25 of its 2 s
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetAnimatorTransitionInfo(0).duration, 0);

    anim.CrossFadeInFixedTime("run", 0.5f, 0, 0.2f);
    EXPECT_EQ(anim.currentStateName(0), "run") << "entered at once";
    EXPECT_FLOAT_EQ(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
    EXPECT_EQ(calls.front(), "enter run 20");
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_FLOAT_EQ(anim.stateChanges().back().fade, 0.5f);
    auto clips = anim.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip, "run_clip");
    EXPECT_FLOAT_EQ(clips[0].weight, 0);
    EXPECT_EQ(clips[1].clip, "walk_clip");
    EXPECT_FLOAT_EQ(clips[1].weight, 1);

    anim.speed = 0.5f;
    engine.step(0.5); // a quarter second of the fade
    auto t = anim.GetAnimatorTransitionInfo(0);
    EXPECT_EQ(t.from, "walk");
    EXPECT_FLOAT_EQ(t.duration, 0.5f);
    EXPECT_FLOAT_EQ(t.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(t.fromNormalizedTime, 0.375f) << "walk plays on: 0.75 s of its 2";
    clips = anim.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_FLOAT_EQ(clips[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(clips[1].weight, 0.5f);

    engine.step(0.5);
    EXPECT_FALSE(anim.IsInTransition(0));
    clips = anim.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, "run_clip");
    EXPECT_FLOAT_EQ(clips[0].weight, 1);
}

// The fighter's animator in a running engine, a tenth of a second in.
struct FighterRun {
    Engine engine;
    std::vector<std::string> calls;
    Animator& anim;
    FighterRun() : anim(start(engine, calls)) {}
    static Animator& start(Engine& engine, std::vector<std::string>& calls) {
        engine.scenes().createScene("main");
        auto& a = GameObject::create("hero").addComponent<Animator>();
        a.setController(fighter(&calls));
        engine.step(0.1);
        return a;
    }
};

// CrossFade's duration is a share of the length of the state it leaves; a
// change during a fade fades from the state then current; Play ends a fade;
// a fade of no length, or of none, is a plain switch.
TEST(Animator, FadesBySharePlayAndLengthsThatFadeNothing) {
    FighterRun run;
    Animator& anim = run.anim;
    anim.CrossFade("attack", 0.25f, 0);
    EXPECT_FLOAT_EQ(anim.GetAnimatorTransitionInfo(0).duration, 0.5f) << "a quarter of idle's 2 s";
    EXPECT_EQ(anim.stateChanges().back().reason, "CrossFade 0.25");
    anim.CrossFade("idle", 0.5f, 0);
    EXPECT_EQ(anim.GetAnimatorTransitionInfo(0).from, "attack");
    EXPECT_FLOAT_EQ(anim.GetAnimatorTransitionInfo(0).duration, 0.5f) << "half of attack's 1 s";
    anim.Play("attack", 0);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(anim.GetCurrentAnimatorClipInfo(0).size(), 1u);

    for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        anim.CrossFadeInFixedTime("idle", bad, 0);
        EXPECT_EQ(anim.currentStateName(0), "idle") << bad;
        EXPECT_FALSE(anim.IsInTransition(0)) << bad;
        EXPECT_EQ(anim.stateChanges().back().fade, 0) << bad;
        anim.Play("attack", 0);
    }
    EXPECT_FALSE(anim.IsInTransition(1)) << "a layer it does not have";
}

// A transition with a duration fades over it; the trigger's one has 0.1 s.
TEST(Animator, ATransitionFadesOverItsDuration) {
    FighterRun run;
    Animator& anim = run.anim;
    Engine& engine = run.engine;
    anim.SetTrigger("attack");
    engine.step(0.05);
    EXPECT_EQ(anim.currentStateName(0), "attack");
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_FLOAT_EQ(anim.stateChanges().back().fade, 0.1f);
    engine.step(0.05);
    EXPECT_NEAR(anim.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5f);
    engine.step(0.05);
    EXPECT_FALSE(anim.IsInTransition(0));
}

} // namespace
} // namespace zq
