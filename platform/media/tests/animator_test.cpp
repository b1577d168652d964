#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/animator.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zq
