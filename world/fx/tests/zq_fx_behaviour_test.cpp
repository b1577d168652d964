#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/media/tween_manager.h"
#include "platform/render/mesh_renderer.h"
#include "world/fx/zq_fx_behaviour.h"
#include "world/fx/zq_fx_info.h"
#include "world/fx/zq_fx_rotate.h"
#include "world/fx/zq_scene_fx_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

// An effect root, inactive while it is set up, with a particle part, an
// other part, an animator and a moving-texture renderer.
struct FxBehaviourTest : ::testing::Test {
    void SetUp() override {
        engine.scenes().createScene("main");
        root = &GameObject::create("fx");
        root->setActive(false);
        ps = &GameObject::create("ps", &root->transform());
        other = &GameObject::create("other", &root->transform());
        system = &ps->addComponent<ParticleSystem>();
        system->main.simulationSpeed = 0.5f;
        animator = &root->addComponent<Animator>();
        renderer = &GameObject::create("glow", &root->transform()).addComponent<MeshRenderer>();
        renderer->sharedMaterial = std::make_shared<Material>(Shader::Named("ZqFw/Particles/UV_Move_Additive_Soft"));
        b = &root->addComponent<ZqFxBehaviour>();
        b->listParticleSystem = {Ref<ParticleSystem>(system)};
        b->listAnimator = {Ref<Animator>(animator)};
    }
    void show() { root->setActive(true); }
    void step(double s) { engine.step(s); }
    LogCapture log;
    Engine engine;
    GameObject* root = nullptr;
    GameObject* ps = nullptr;
    GameObject* other = nullptr;
    ParticleSystem* system = nullptr;
    Animator* animator = nullptr;
    MeshRenderer* renderer = nullptr;
    ZqFxBehaviour* b = nullptr;
};

// A speed of 2 after one second of a 3 s delay shows the part one second
// later: the remaining 2 s are halved.
TEST_F(FxBehaviourTest, SpeedTwoHalvesTheRemainingDelay) {
    b->listNeedDelayObj = {{Ref<GameObject>(other), 3}};
    show();
    EXPECT_FALSE(other->activeSelf());
    step(1.0);
    b->SetPlaySpeed(2);
    EXPECT_FLOAT_EQ(b->listOtherCalcTime[0], 1.f);
    step(0.5);
    EXPECT_FALSE(other->activeSelf());
    step(0.5);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(b->isAllDelayFinished);
    EXPECT_FLOAT_EQ(system->main.simulationSpeed, 1.f) << "the authored 0.5 times 2";
    EXPECT_FLOAT_EQ(animator->speed, 2.f);
}

// Speed 0: pending delays never end (and become no NaN), animators stand still.
TEST_F(FxBehaviourTest, SpeedZeroStopsPendingDelaysForGood) {
    b->listNeedDelayObj = {{Ref<GameObject>(other), 1}, {Ref<GameObject>(), 0.5f}};
    show();
    b->SetPlaySpeed(0);
    for (int i = 0; i < 10; ++i) step(1.0);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(std::isinf(b->listOtherCalcTime[0]));
    EXPECT_FALSE(std::isnan(b->listOtherCalcTime[1])) << "a missing part's time is due, not divided";
    EXPECT_FLOAT_EQ(animator->speed, 0.f);
    EXPECT_FALSE(b->isAllDelayFinished);
}

// Delay 0 with TotalDelay 1: a particle part keeps showing from the start;
// another part is hidden for one second.
TEST_F(FxBehaviourTest, DelayZeroWithTotalDelayInBothLists) {
    b->TotalDelay = 1;
    b->listNeedDelayPaticleSystem = {{Ref<GameObject>(ps), 0}};
    b->listNeedDelayObj = {{Ref<GameObject>(other), 0}};
    show();
    EXPECT_TRUE(ps->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    step(0.5);
    EXPECT_FALSE(other->activeSelf());
    step(0.5);
    EXPECT_TRUE(other->activeSelf());
}

// Resume without a pause changes nothing, not even the animator speeds;
// after a pause it plays the paused systems again and restores the speed.
TEST_F(FxBehaviourTest, ResumeAloneChangesNothing) {
    show();
    animator->speed = 0.25f;
    b->Resume();
    EXPECT_FLOAT_EQ(animator->speed, 0.25f);
    EXPECT_FALSE(renderer->HasPropertyBlock());
    b->Pause();
    EXPECT_TRUE(system->isPaused());
    EXPECT_FLOAT_EQ(animator->speed, 0.f);
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(ZqFxBehaviour::kUVMoveState), 0.f);
    b->Resume();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FLOAT_EQ(animator->speed, 1.f);
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(ZqFxBehaviour::kUVMoveState), 1.f);
}

// The moving-texture shaders are matched by prefix.
TEST(FxBehaviourShaders, TheMatchIsByPrefix) {
    Engine engine;
    engine.scenes().createScene("main");
    struct Row {
        const char* shader;
        bool moving;
    } rows[] = {{"ZqFw/Particles/Distort_Additive", true},
                {"ZqFw/Particles/UV_Move_Alpha_Blended_Masked", true},
                {"ZqFw/Particles/Additive", false},
                {"zqfw/particles/distort_additive", false}};
    for (const Row& r : rows) {
        auto& mr = GameObject::create("r").addComponent<MeshRenderer>();
        mr.sharedMaterial = std::make_shared<Material>(Shader::Named(r.shader));
        EXPECT_EQ(ZqFxBehaviour::HasMovingTexture(mr), r.moving) << r.shader;
    }
}

// A rate of 0.05 degrees a second never turns; 90 does, and pausing holds it.
TEST_F(FxBehaviourTest, RotationBelowTheThresholdNeverTurns) {
    auto& slow = other->addComponent<ZqFxRotate>();
    slow.rotate = {0.05f, 0, 0};
    auto& fast = ps->addComponent<ZqFxRotate>();
    fast.rotate = {0, 90, 0};
    show();
    EXPECT_FALSE(slow.needUpdate);
    EXPECT_TRUE(fast.needUpdate);
    step(0.5);
    EXPECT_NEAR(ps->transform().localEulerAngles().y, 45.f, 1e-3f);
    EXPECT_NEAR(other->transform().localEulerAngles().x, 0.f, 1e-6f);
    fast.Pause();
    step(0.5);
    EXPECT_NEAR(ps->transform().localEulerAngles().y, 45.f, 1e-3f);
}

// Interval 0 restarts the object every frame, which restarts its delays.
TEST_F(FxBehaviourTest, SceneEffectWithIntervalZeroRestartsEveryFrame) {
    b->listNeedDelayObj = {{Ref<GameObject>(other), 0.5f}};
    auto& loop = root->addComponent<ZqSceneFxBehaviour>();
    loop.isLoop = true;
    loop.interval = 0;
    show();
    for (int i = 0; i < 3; ++i) step(0.4);
    EXPECT_EQ(loop.restarts(), 3);
    EXPECT_FALSE(other->activeSelf()) << "each restart hides the delayed part again";
    loop.interval = 1;
    step(0.4);
    step(0.4);
    EXPECT_EQ(loop.restarts(), 3);
    step(0.4);
    EXPECT_EQ(loop.restarts(), 4);
}

// A pause during a fade keeps the fade's alpha; the fade goes on writing
// only its alpha, so the paused texture stays still; Recovery ends the fade
// and restores full alpha.
TEST_F(FxBehaviourTest, PauseDuringAFade) {
    TweenManager tweens(engine);
    auto info = std::make_shared<ZqFxInfo>();
    info->Init("fx", -1, ZqFxInfo::kRecovery);
    show();
    info->OnLoadDone(&root->transform());
    info->DoAlphaChange(1.0f);
    EXPECT_FLOAT_EQ(info->fadeSeconds, 1.0f);
    step(0.5);
    const float midway = renderer->propertyBlock().GetFloat(ZqFxInfo::KEY_LOGIC_CONTROL_ALPHA);
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    info->Pause();
    EXPECT_TRUE(info->paused);
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(ZqFxInfo::KEY_LOGIC_CONTROL_ALPHA), midway)
        << "the pause switch keeps the alpha";
    step(0.25);
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(ZqFxBehaviour::kUVMoveState), 0.f)
        << "the fade keeps the texture still";
    EXPECT_LT(renderer->propertyBlock().GetFloat(ZqFxInfo::KEY_LOGIC_CONTROL_ALPHA), midway);
    info->Recovery(0);
    EXPECT_FALSE(info->paused);
    EXPECT_EQ(info->fadeSeconds, -1) << "the records end with the use";
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat(ZqFxInfo::KEY_LOGIC_CONTROL_ALPHA), 1.f);
    EXPECT_EQ(tweens.PlayingCount(), 0) << "no old fade reaches a reused effect";
}

} // namespace
} // namespace zq
