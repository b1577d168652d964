/*
 * Plays the decorative scene components through simulated time and checks when and where they
 * move. The bird and building tests step the whole engine in 0.05 s frames, mostly, and watch
 * public fields, animator state changes and transforms. The swing test calls fixedUpdate itself to
 * count exact steps, then lets the engine run a frame to show that it drives the component too.
 * Tolerances in the timings allow for the frame length, as an event is noticed at the end of the
 * frame in which it happens.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/quaternion_lerp.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/lod_group.h"
#include "world/scene/bird_fly.h"
#include "world/scene/building_repair_ctrl.h"
#include "world/scene/buildingrepair.h"
#include "world/scene/move_ping_pang.h"
#include "world/scene/tests/scene_world.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using Scene = scenetest::SceneWorld;

// Gives the bird's animator an idle and a fly state on a single layer, with no transitions between
// them, so that state changes come from the component's own calls.
std::shared_ptr<AnimatorController> birdController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer layer;
    layer.states.push_back({"idle", "idle", 1, true, 1, {}, {}});
    layer.states.push_back({"fly", "fly", 1, true, 1, {}, {}});
    c->layers.push_back(layer);
    return c;
}

TEST(BirdFly, RestsFliesAwayWaitsAndFliesBack) {
    Scene s;
    GameObject& bird = GameObject::create("bird");
    bird.transform().setPosition({1, 0, 1});
    bird.addComponent<Animator>().setController(birdController());
    // The controller is set before BirdFly is added, because the component plays a state as soon
    // as it is enabled; the test finds that Play as the last state change before a single frame
    // has run.
    auto& fly = bird.addComponent<BirdFly>();
    EXPECT_TRUE(math::approx(fly.initStartPos, {1, 0, 1})) << "home recorded when enabled";
    auto& animator = *bird.getComponent<Animator>();
    EXPECT_EQ(animator.stateChanges().back().reason, "Play");
    const double dt = 0.05;
    double t = 0;
    double tookOff = -1, landedAway = -1, tookOffBack = -1, home = -1;
    Vector3 homePos, homeEnd;
    // 400 frames of 0.05 s make 20 s, enough for the rest of 5 s, the flight out, the wait and the
    // flight back, which ends about 12.5 s in.
    for (int i = 0; i < 400; ++i) {
        s.engine.step(dt);
        t += dt;
        const auto& last = animator.stateChanges().back();
        // The two flights are told apart by their fade times, 0.03 on leaving and 0.15 on
        // returning. The tests for a value below 0 keep the first moment and ignore later frames.
        if (tookOff < 0 && last.reason == "CrossFade 0.03") tookOff = t;
        if (tookOff > 0 && landedAway < 0 && fly.mTime >= 1) landedAway = t;
        if (tookOffBack < 0 && last.reason == "CrossFade 0.15") tookOffBack = t;
        // The position is taken in the very frame of landing, before the bird can begin another
        // round.
        if (tookOffBack > 0 && home < 0 && fly.mTime >= 1) {
            home = t;
            homePos = bird.transform().position();
            homeEnd = fly.mEndPos;
        }
    }
    EXPECT_NEAR(tookOff, 5.0, 0.06) << "rests 5 s";
    EXPECT_NEAR(landedAway - tookOff, 2.5, 0.06) << "a flight takes 1 / Speed";
    EXPECT_NEAR(tookOffBack - tookOff, 5.0, 0.11) << "flies back 5 s after take-off";
    EXPECT_NEAR(home - tookOffBack, 2.5, 0.06);
    EXPECT_NEAR(Vector3::distance(homePos, fly.initStartPos), 0, 1.0)
        << "home again: the last step evaluates the curve a little past its end";
    EXPECT_TRUE(math::approx(homeEnd, fly.initStartPos)) << "the flight back ends at home";
}

TEST(BirdFly, WithoutAnAnimatorItLogsOnceAndStays) {
    Scene s;
    auto& fly = GameObject::create("bird").addComponent<BirdFly>();
    // Ten seconds go well past the 5 s rest, so the bird would have taken off and a repeated error
    // would show in the count.
    for (int i = 0; i < 200; ++i) s.engine.step(0.05);
    EXPECT_EQ(s.log.count(LogLevel::Error), 1u);
    EXPECT_FALSE(fly.isFlyAway);
}

// A house with its controller, an inactive site whose frame holds the parts, and two inactive
// effects. The controller's references are set after it is added, so they have to be in place
// before StartJianZao is called.
struct Site : Scene {
    GameObject* ctrlObj = nullptr;
    GameObject* site = nullptr;
    GameObject* fxa = nullptr;
    GameObject* fxb = nullptr;
    Buildingrepair* build = nullptr;
    BuildingRepairCtrl* ctrl = nullptr;
    explicit Site(int parts) {
        ctrlObj = &GameObject::create("house");
        ctrlObj->addComponent<LODGroup>().lodCount = 2;
        site = &GameObject::create("jianzao");
        site->setActive(false);
        GameObject& frame = GameObject::create("frame", &site->transform());
        // The parts are created from the highest down, so that finding part0 first in objs proves
        // sorting by height and not the order of creation.
        for (int k = parts - 1; k >= 0; --k) {
            GameObject& p = GameObject::create("part" + std::to_string(k), &frame.transform());
            p.transform().setLocalPosition({static_cast<float>(k), static_cast<float>(k), 0});
        }
        build = &frame.addComponent<Buildingrepair>();
        fxa = &GameObject::create("fxa");
        fxa->setActive(false);
        fxb = &GameObject::create("fxb");
        fxb->setActive(false);
        ctrl = &ctrlObj->addComponent<BuildingRepairCtrl>();
        ctrl->jianzao = Ref<GameObject>(*site);
        ctrl->fxa = Ref<GameObject>(*fxa);
        ctrl->fxb = Ref<GameObject>(*fxb);
    }
};

TEST(Buildingrepair, PartsMoveBackOneAfterAnotherLowestFirst) {
    Site s(4);
    int calls = 0;
    s.ctrl->repairCallBack = Delegate<void()>::from([&] { ++calls; });
    s.ctrl->StartJianZao();
    // The second call comes while the first is still under way and must change nothing.
    s.ctrl->StartJianZao();
    EXPECT_EQ(s.build->act.size(), 1u) << "FxOver subscribed once";
    ASSERT_EQ(s.build->objs.size(), 4u);
    // The parts start 0.625 s apart: part 3 begins at 3 x 0.625 = 1.875 s and, moving for 1 s, is
    // in place at 2.875 s.
    EXPECT_FLOAT_EQ(s.build->jiange, 0.625f);
    EXPECT_EQ(s.build->objs[0].get()->name(), "part0") << "lowest first";
    EXPECT_EQ(s.build->objs[3].get()->name(), "part3");
    EXPECT_EQ(s.ctrlObj->getComponent<LODGroup>()->forcedLod(), 1);
    EXPECT_TRUE(s.site->activeSelf());
    EXPECT_TRUE(s.fxa->activeSelf());
    Transform& part3 = *s.build->objs[3].get();
    EXPECT_TRUE(math::approx(part3.localScale(), {0, 0, 0}));
    const Vector3 ring = part3.localPosition();
    // Four parts stand 90 degrees apart on a circle of radius 5, so part 3 is at 270. The expected
    // value uses 3.14 for pi, giving about -0.012; with an exact pi it would be 0 and miss the
    // tolerance of 1e-4.
    EXPECT_NEAR(ring.x, 5 * std::cos(270 * 3.14f / 180), 1e-4);
    double t = 0;
    bool movedEarly = false;
    while (t < 1.85) {
        s.engine.step(0.05);
        t += 0.05;
        movedEarly |= !math::approx(part3.localPosition(), ring);
    }
    EXPECT_FALSE(movedEarly) << "part 3 waits until 1.875 s";
    while (t < 2.9) {
        s.engine.step(0.05);
        t += 0.05;
    }
    EXPECT_TRUE(math::approx(part3.localPosition(), {3, 3, 0}, 1e-4)) << "its fraction reached 1 at 2.875 s";
    EXPECT_TRUE(math::approx(part3.localScale(), {1, 1, 1}, 1e-4));
    s.engine.step(0.15);
    EXPECT_FALSE(s.build->isjianzao);
    EXPECT_FALSE(s.fxa->activeSelf());
    EXPECT_TRUE(s.fxb->activeSelf());
    EXPECT_FALSE(s.site->activeSelf());
    EXPECT_EQ(s.ctrlObj->getComponent<LODGroup>()->forcedLod(), 0);
    EXPECT_TRUE(s.build->act.empty());
    // 38 frames are 1.9 s after the end of the building, just short of the 2 s wait; four more
    // reach 2.1 s.
    for (int i = 0; i < 38; ++i) s.engine.step(0.05);
    EXPECT_EQ(calls, 0) << "not before 2 s";
    for (int i = 0; i < 4; ++i) s.engine.step(0.05);
    EXPECT_EQ(calls, 1);
    // Destroying the controller also delivers a callback still pending, as the next test shows, so
    // this checks that one already made is not repeated.
    destroy(*s.ctrlObj);
    s.engine.step(0.05);
    EXPECT_EQ(calls, 1) << "once";
}

TEST(Buildingrepair, TheControllerGoingFirstCallsBackOnceAndManyPartsStopShort) {
    Site s(20);
    int calls = 0;
    s.ctrl->repairCallBack = Delegate<void()>::from([&] { ++calls; });
    s.ctrl->StartJianZao();
    // 70 frames are 3.5 s: past the end of the building but still inside the 2 s wait, so the call
    // counted below comes from destroying the controller.
    for (int i = 0; i < 70; ++i) s.engine.step(0.05);
    Transform& last = *s.build->objs[19].get();
    EXPECT_FALSE(s.build->isjianzao) << "stops at zongshijian";
    EXPECT_FALSE(math::approx(last.localScale(), {1, 1, 1}, 1e-3)) << "the last part stays a little short";
    destroy(*s.ctrlObj);
    s.engine.step(0.05);
    EXPECT_EQ(calls, 1);
}

TEST(Buildingrepair, WithoutAnAssemblyBelowTheSiteTheControllerLogsOnce) {
    Site none(1);
    destroy(*none.build);
    // Lets a frame pass so that the destroyed component is gone before the controller looks for
    // it.
    none.engine.step(0.05);
    none.ctrl->StartJianZao();
    EXPECT_EQ(none.log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(none.log.contains("no Buildingrepair under jianzao"));
}

TEST(MovePingPang, SwingsFromAToBAndRestsAtA) {
    Scene s;
    const float step = s.engine.time().fixedDeltaTime();
    ASSERT_FLOAT_EQ(step, 0.02f);
    GameObject& go = GameObject::create("swing");
    auto& m = go.addComponent<Move_PingPang>();
    m.positionB = {1, 0, 0};
    m.rotationB = Quaternion::euler(0, 90, 0);
    // Starts the swing at A; the default timer of 1 would start it at B and the first loop would
    // end without having timed the way over.
    m.timer = 0;
    int steps = 0;
    while (go.transform().localPosition().x < 1 && steps < 100) {
        m.fixedUpdate();
        ++steps;
    }
    // The timer needs 1 / 6 s, about 0.17 s, from 0 to 1. In steps of 0.12 it arrives with the
    // ninth, at 0.18 s, hence a tolerance of about one step.
    EXPECT_NEAR(steps * step, 0.17, 0.021) << "A to B";
    while (!(m.timer < 0) && steps < 1000) {
        m.fixedUpdate();
        ++steps;
    }
    int atA = 0;
    while (m.timer < 0 && steps < 1000) {
        EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);
        // Below -0.4 the rotation is far enough beyond A, away from B, for forward to lean clearly
        // to negative x; nearer to 0 the lean would be too small to test.
        if (m.timer < -0.4f) {
            EXPECT_LT((go.transform().localRotation() * Vector3::forward()).x, -0.1f) << "swings past A";
        }
        m.fixedUpdate();
        ++steps;
        ++atA;
    }
    // The timer runs from 0 to -1 and back, 2 / 6 s or about 0.33 s, while the clamped position
    // stays at A.
    EXPECT_NEAR(atA * step, 0.33, 0.06) << "rests at A";
    s.engine.step(0.02);
    EXPECT_GT(m.timer, 0) << "driven by the physics step";
}

} // namespace
} // namespace zq
