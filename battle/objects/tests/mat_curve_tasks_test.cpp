/*
 * Plays material clips through the task functions and reads the results from the materials'
 * properties. Most tests call Advance directly with chosen steps, so clip times can be worked out
 * by hand; the last two let a running engine drive the tasks. They cover the end of a clip,
 * looping, pausing, replacing and killing, and the rule that a task belongs to one material
 * object. Tasks live in a singleton, so the fixture resets it before and after each test.
 */
#include "battle/objects/zq_custom_animation_extensions.h"
#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Each call builds a new shader and material, so two results are equal in content but different in
// identity.
std::shared_ptr<Material> material() {
    auto shader = std::make_shared<Shader>();
    shader->properties = {{"_Cut", ShaderPropertyType::Float, {}, {}, {}},
                          {"_Edge", ShaderPropertyType::Vector, {}, {}, {}},
                          {"_Tint", ShaderPropertyType::Color, {1, 1, 1, 1}, {}, {}}};
    return std::make_shared<Material>(shader);
}

// The three lists run in parallel: entry i gives the curve, the component and the property name.
// Over one second _Cut rises from 0 to 1, _Edge.y from 0 to 2 and _Tint's alpha falls from 1 to 0.
// The fourth curve names a property that the shader does not declare.
std::shared_ptr<ZqActorMatAniItemProfile> clip(bool loop) {
    auto c = std::make_shared<ZqActorMatAniItemProfile>();
    c->AnimationName = "dissolve";
    c->AniTime = 1;
    c->IsLoop = loop;
    c->Curves = {AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 0, 1, 2),
                 AnimationCurve::Linear(0, 1, 1, 0), AnimationCurve::Linear(0, 5, 1, 5)};
    c->PropertyType = {MatPropertyType::Float, MatPropertyType::VectorY, MatPropertyType::ColorA,
                       MatPropertyType::Float};
    c->PropertyNames = {"_Cut", "_Edge", "_Tint", "_NotDeclared"};
    return c;
}

struct MatCurveTasks : ::testing::Test {
    MatCurveTasks() { resetSingletons(); }
    ~MatCurveTasks() override { resetSingletons(); }
};

TEST_F(MatCurveTasks, AClipWritesItsComponentsAtSpeedTimesTimeAndEnds) {
    auto m = material();
    // The value 7 differs from anything the curve writes, so a write that touched x, z or w would
    // be noticed.
    m->SetVector("_Edge", {7, 0, 7, 7});
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(false), 2);
    // 0.25 s at speed 2 is clip time 0.5, which gives _Cut 0.5, _Edge.y 1 and alpha 0.5.
    ZqCustomAnimationExtensions::Advance(0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.5f);
    EXPECT_EQ(m->GetVector("_Edge"), (Vector4{7, 1, 7, 7})) << "the other components stay";
    EXPECT_NEAR(m->GetColor("_Tint").a, 0.5f, 1 / 255.0f);
    EXPECT_EQ(m->floats.count("_NotDeclared"), 0u) << "a property the shader lacks is left alone";
    // Clip time reaches 0.5 + 0.5 * 2 = 1.5, past the end at 1, so the last sample is written and
    // the task leaves the list in the same tick.
    ZqCustomAnimationExtensions::Advance(0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 1) << "the last values stay";
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 0u);
}

TEST_F(MatCurveTasks, ALoopRestartsANewClipEndsTheOldAndPauseHolds) {
    auto m = material();
    auto first = ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(true), 1);
    ZqCustomAnimationExtensions::Advance(0.75f);
    // 0.75 + 0.5 = 1.25 passes the end: the value at 1 is written first, and only then does the
    // time go back to 0.
    ZqCustomAnimationExtensions::Advance(0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 1) << "the end is written before the loop starts again";
    EXPECT_FLOAT_EQ(first->CurRunTime, 0) << "looped back to its start";
    EXPECT_EQ(ZqCustomAnimationExtensions::FindTask(m.get()), first);
    EXPECT_EQ(ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(m), first);
    ZqCustomAnimationExtensions::Advance(0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 1);
    ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(m);
    // The paused step added no time, so the clip resumes from 0 and reaches 0.5.
    ZqCustomAnimationExtensions::Advance(0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.5f);
    auto second = ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(false), 1);
    EXPECT_TRUE(first->Killed);
    EXPECT_TRUE(first->OnPause);
    EXPECT_EQ(ZqCustomAnimationExtensions::FindTask(m.get()), second);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 2u) << "the old one leaves at the next tick";
    // A step of zero is enough to drop the killed task and moves the new clip no further.
    ZqCustomAnimationExtensions::Advance(0);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 1u);
    // The tasks hold the material weakly, so this releases its last owner.
    m.reset();
    ZqCustomAnimationExtensions::Advance(0.1f);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 0u) << "a task whose material went ends";
}

TEST_F(MatCurveTasks, ALoopOfOneSecondAtSpeedTwoRestartsAfterHalfASecondDroppingTheOvershoot) {
    auto m = material();
    auto t = ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(true), 2);
    ZqCustomAnimationExtensions::Advance(0.2f);
    EXPECT_FLOAT_EQ(t->CurRunTime, 0.4f);
    ZqCustomAnimationExtensions::Advance(0.2f);
    // Clip time goes 0.4, 0.8, 1.2; the last step passes the end and the extra 0.2 is dropped.
    ZqCustomAnimationExtensions::Advance(0.2f);
    EXPECT_FLOAT_EQ(t->CurRunTime, 0) << "1.2 s of clip time: back to 0, not 0.2";
    ZqCustomAnimationExtensions::Advance(0.1f);
    EXPECT_FLOAT_EQ(t->CurRunTime, 0.2f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.2f);
}

TEST_F(MatCurveTasks, AMaterialWithoutATaskGivesNoneAndAKillTakesTheLiveOne) {
    auto m = material();
    auto other = material();
    EXPECT_EQ(ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(m), nullptr);
    EXPECT_EQ(ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(m), nullptr);
    EXPECT_EQ(ZqCustomAnimationExtensions::ZqDOKillMatAnimation(m), nullptr);
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(true), 1);
    // Adding again for the same material kills the first task, so two killed tasks and the other
    // material's live one remain before the next tick.
    auto second = ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(true), 1);
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(other, clip(true), 1);
    EXPECT_EQ(ZqCustomAnimationExtensions::ZqDOKillMatAnimation(m), second)
        << "the replaced task no longer matches, so the kill reaches the running one";
    ZqCustomAnimationExtensions::Advance(0.1f);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 1u);
    EXPECT_EQ(ZqCustomAnimationExtensions::FindTask(m.get()), nullptr);
    EXPECT_NE(ZqCustomAnimationExtensions::FindTask(other.get()), nullptr) << "identity, not equal content";
}

TEST_F(MatCurveTasks, ARenderersOwnCopyPlaysApartFromTheSharedOneAndEndsWhenDestroyed) {
    Renderer r;
    r.setSharedMaterials({material(), material()});
    auto shared = r.sharedMaterials()[1];
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(shared, clip(true), 1);
    r.sharedMaterial = r.sharedMaterials()[0];
    auto own = r.material();
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(own, clip(true), 1);
    EXPECT_NE(ZqCustomAnimationExtensions::FindTask(own.get()), ZqCustomAnimationExtensions::FindTask(shared.get()));
    EXPECT_EQ(ZqCustomAnimationExtensions::FindTask(r.sharedMaterial.get()), nullptr)
        << "a copy is another material, whatever its values";
    // Both this pointer and the renderer's own hold on the copy must go before the weak reference
    // in the task expires.
    own.reset();
    r.destroyMaterialInstance();
    ZqCustomAnimationExtensions::Advance(0.25f);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 1u) << "the destroyed copy's task ended";
    EXPECT_FLOAT_EQ(shared->GetFloat("_Cut"), 0.25f);
}

TEST_F(MatCurveTasks, TheRunningEngineStandsAsideWhileTheTickIsClaimed) {
    // The engine must exist before the clip is added, because adding is what attaches the tick to
    // the current engine.
    Engine engine;
    auto m = material();
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(false), 2);
    ZqCustomAnimationExtensions::ClaimTick();
    engine.step(0.125);
    EXPECT_EQ(m->floats.count("_Cut"), 0u);
    ZqCustomAnimationExtensions::ReleaseTick();
    engine.step(0.125);
    // A value of 0.25 is one step of 0.125 at speed 2. The step taken while the tick was claimed
    // is not made up for, or this would be 0.5.
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.25f);
}

TEST_F(MatCurveTasks, TheRunningEngineAdvancesThemByGameTime) {
    Engine engine;
    auto m = material();
    ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clip(false), 2);
    engine.step(0.125);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.25f);
    engine.time().setTimeScale(0);
    engine.step(0.125);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.25f) << "time scale 0 holds it";
    engine.time().setTimeScale(1);
    // Clip time goes from 0.25 to 1.25, past the end, so the final value stays and the task is
    // gone.
    engine.step(0.5);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 1);
    EXPECT_EQ(ZqCustomAnimationExtensions::taskCount(), 0u);
}

} // namespace
} // namespace zq
