/*
 * Tests the GPU-instanced controller against an instanced animator, the root-motion component
 * against an Animator on a child, and the defaults and copying of the action records. character()
 * builds the instanced set-up and steps the engine once, so tests get a controller that has
 * already found its animator. From there they call the controller and read the animator and its
 * rendererGroupItem to see what arrived. The root-motion test moves the child by hand in place of
 * a clip and calls UpdateProcess itself, as nothing registers the component for updates.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "render/animation/action_clip.h"
#include "render/animation/action_clip_data_assets.h"
#include "render/animation/eng_root_motion.h"
#include "render/animation/gpu_instance_animator_controller.h"
#include "render/instancing/easy_instancing_animator_vp.h"

#include <gtest/gtest.h>

namespace zq::RavorOzadod::Battle {
namespace {

using namespace EasyGPUInstancing;

struct Controllers : ::testing::Test {
    LogCapture log;
    Engine engine;
    // Singletons are cleared before and after a test so that it neither inherits nor leaves state.
    Controllers() { resetSingletons(); }
    ~Controllers() override { resetSingletons(); }

    // A character whose instanced animator sits on a child, started.
    std::pair<GPUInstanceAnimatorController*, EasyInstancingAnimator_VP*> character() {
        auto asset = std::make_shared<RendererAsset>();
        asset->assetName = "soldier";
        asset->mesh = std::make_shared<Mesh>();
        asset->animationList.emplace();
        for (const char* n : {"idle", "attack"}) {
            auto c = std::make_shared<InstancingAnimationClip>();
            c->name = n;
            c->length = 2;
            c->totalFrame = 60;
            c->isLoop = true;
            // idle is the default clip, which the play test relies on as the one still current.
            c->isDefault = std::string(n) == "idle";
            asset->animationList->push_back(c);
        }
        GameObject& root = GameObject::create("hero");
        GameObject& body = GameObject::create("body", &root.transform());
        auto& vp = body.addComponent<EasyInstancingAnimator_VP>();
        vp.rendererAsset = asset;
        auto& ctl = root.addComponent<GPUInstanceAnimatorController>();
        engine.step(0.1);
        return {&ctl, &vp};
    }
};

TEST_F(Controllers, TheGpuControllerPlaysByKeyAndName) {
    auto [ctl, vp] = character();
    EXPECT_FLOAT_EQ(ctl->TimeScale(), 1);
    EXPECT_EQ(ctl->animator.get(), vp);
    // An animTime of 0 takes the cross-fade path, so attack is just the next clip while idle stays
    // current.
    ctl->Play("attack", 0, false, 0, 0.25f, 1, ActionClipKey::None);
    EXPECT_EQ(vp->rendererGroupItem->nextAnimInfo->name, "attack");
    EXPECT_EQ(vp->rendererGroupItem->animationStatus, AnimationStatus::Transition);
    ctl->Play("idle", 0, false, 0, 0.25f, 1, ActionClipKey::None);
    EXPECT_EQ(*ctl->GetCurrentAnimationName(), "idle");
    // The name counts, not the key alone: idle (still current) is played again.
    EXPECT_EQ(vp->rendererGroupItem->currentAnimInfo->name, "idle");
    EXPECT_EQ(vp->rendererGroupItem->animationStatus, AnimationStatus::Normal);
    // Both plays used the key None, so two entries show that the name is part of the key.
    EXPECT_EQ(ctl->action2ClipDic.size(), 2u);
    ctl->Play("attack", 0.5f, false, 0, 0.25f, 1, ActionClipKey::None);
    EXPECT_EQ(*vp->CurrentAnimName(), "attack");
    EXPECT_EQ(vp->rendererGroupItem->animationStatus, AnimationStatus::Normal);
    EXPECT_FLOAT_EQ(vp->rendererGroupItem->currentAnimTimer, 1) << "half of its 2 s, no transition";
    EXPECT_FLOAT_EQ(ctl->GetCurrentLength(), 2);
    // 1 s into a 2 s clip.
    EXPECT_NEAR(ctl->GetCurrentAnimationProgress(0), 0.5f, 1e-5f);
    log.clear();
    ctl->Play("fly", 0.5f, false, 0, 0.25f, 1, ActionClipKey::None);
    EXPECT_EQ(*vp->CurrentAnimName(), "attack") << "an unknown name plays nothing";
}

TEST_F(Controllers, PauseResumeSpeedAndColourReachTheAnimator) {
    auto [ctl, vp] = character();
    ctl->Pause();
    EXPECT_FALSE(ctl->IsPlaying());
    // Play lifts the pause before it starts the clip; the speed arrives as 2 because timeScale is
    // still 1.
    ctl->Play("attack", 0.5f, false, 0, 0.2f, 2, ActionClipKey::None);
    EXPECT_TRUE(ctl->IsPlaying()) << "a play un-pauses";
    EXPECT_FLOAT_EQ(vp->Speed(), 2);
    ctl->setTimeScale(0.5f);
    ctl->SetPlaySpeed(2);
    // timeScale 0.5 times speed 2.
    EXPECT_FLOAT_EQ(vp->Speed(), 1);
    ctl->Pause();
    ctl->Resume();
    EXPECT_TRUE(ctl->IsPlaying());
    ctl->Stop();
    EXPECT_FLOAT_EQ(vp->rendererGroupItem->currentAnimTimer, 0);
    ctl->ShowRedColor({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(vp->BlendColor().g, 0);
    EXPECT_FLOAT_EQ(vp->rendererGroupItem->blendColor.g, 0);
    ctl->ResetAnim();
    EXPECT_FALSE(vp->CurrentAnimName());
    ctl->setUseRootMotion(true);
    ctl->setRootMotionRatio(0.5f);
    EXPECT_TRUE(ctl->UseRootMotion());
    EXPECT_FLOAT_EQ(ctl->RootMotionRatio(), 0.5f);
}

TEST_F(Controllers, WithoutAnAnimatorNothingHappens) {
    GameObject& go = GameObject::create("empty");
    auto& ctl = go.addComponent<GPUInstanceAnimatorController>();
    // No engine step has run, and Play calls Init itself; that finds no animator, and Play returns
    // before recording the name.
    ctl.Play("idle", 0, false, 0, 0.2f, 1, ActionClipKey::None);
    ctl.Pause();
    ctl.SetPlaySpeed(3);
    EXPECT_FALSE(ctl.IsPlaying());
    EXPECT_FALSE(ctl.GetCurrentAnimationName());
    EXPECT_EQ(ctl.GetCurrentLength(), 0);
    EXPECT_EQ(ctl.GetCurrentAnimationProgress(1), 0);
}

TEST(RootMotion, DeltaAnglesTakeTheShortWay) {
    // 10 − 350 is −340, the same turn as +20; the reverse order gives 340, or −20.
    EXPECT_FLOAT_EQ(EngRootMotion::ChangeDeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(EngRootMotion::ChangeDeltaAngle(10, 350), -20);
    // A half turn stays at +180, the included end of the range.
    EXPECT_FLOAT_EQ(EngRootMotion::ChangeDeltaAngle(0, 180), 180);
    const Vector3 d = EngRootMotion::ChangeDeltaAngles({350, 10, 0}, {10, 350, 180});
    EXPECT_TRUE(math::approx(d, {20, -20, 180}));
}

TEST_F(Controllers, RootMotionMeasuresAndPutsBackTheAnimatedChild) {
    GameObject& root = GameObject::create("hero");
    // z starts away from zero, so that the reset to 0 by Init(false) shows up at the end.
    root.transform().setPosition({1, 2, 3});
    GameObject& body = GameObject::create("body", &root.transform());
    body.transform().setLocalPosition({0, 0.5f, 0});
    auto& anim = body.addComponent<Animator>();
    auto& rm = root.addComponent<EngRootMotion>();
    rm.animator = Ref<Animator>(&anim);
    rm.ratio = 0.8f;
    // The step saves 0.8 as the default ratio; the 0.3 written afterwards is there for Init to
    // overwrite.
    engine.step(0.1);
    EXPECT_TRUE(rm.defaultRatioSaved);
    EXPECT_FLOAT_EQ(rm.defaultRatio, 0.8f);
    rm.ratio = 0.3f;
    rm.Init(true);
    EXPECT_TRUE(anim.applyRootMotion);
    EXPECT_FLOAT_EQ(rm.ratio, 0.8f);
    // The root's {1, 2, 3} plus the child's offset {0, 0.5, 0}.
    EXPECT_TRUE(math::approx(rm.enteredPos, {1, 2.5f, 3}));
    body.transform().setLocalPosition({0, 0.5f, 2}); // the clip moved the body forward
    // Measures 2 − 0 along z, then resets the child because setActive is on by default.
    rm.UpdateProcess();
    EXPECT_TRUE(math::approx(rm.accumulatedDisplacement, {0, 0, 2}));
    EXPECT_TRUE(math::approx(body.transform().localPosition(), {0, 0.5f, 0})) << "put back";
    body.transform().setLocalPosition({0, 0.5f, 1});
    rm.UpdateProcess();
    // 2 from the first update plus 1 from the second; this holds because the child was put back in
    // between.
    EXPECT_TRUE(math::approx(rm.sum, {0, 0, 3}));
    rm.Init(false);
    EXPECT_FALSE(anim.applyRootMotion);
    EXPECT_TRUE(math::approx(root.transform().position(), {1, 2, 0})) << "z 0, x and y kept";
}

TEST(ActionRecords, DefaultsCopiesAndFrames) {
    AttackDataBase b;
    EXPECT_FLOAT_EQ(b.crossFadeDuration, 0.2f);
    EXPECT_TRUE(b.useRootMotion);
    EXPECT_FLOAT_EQ(b.rootMotionRatio, -1);
    EXPECT_FLOAT_EQ(b.frozenTime, 0.15f);
    EXPECT_FLOAT_EQ(b.selfFrozenTime, 0.13f);
    EXPECT_FLOAT_EQ(b.CoolDownDuration, 2);
    EXPECT_TRUE(math::approx(b.moveRootMotionRatio, {1, 1, 1}));
    b.useStiffCurve = true;
    b.targetUseCustomStiffCurve = true;
    // Of the two sides, just the target was given a custom curve, so the self query must stay
    // false.
    EXPECT_TRUE(b.TargetUseCustomStiffCurve());
    EXPECT_FALSE(b.SelfUseCustomStiffCurve());
    AttackDataExtra e;
    EXPECT_EQ(e.hitBloodSoundChannelId, "damage");
    EXPECT_EQ(e.hitBloodDelayed, 3);
    EXPECT_EQ(e.hitBloodSoundMaxLimit, 30);
    EXPECT_FALSE(e.slashEffect);
    AnimationInfo info;
    info.duration = 1.5f;
    // 1.5 s at 30 frames a second.
    EXPECT_EQ(info.totalFrames(), 45);
    // A duration alone does not count as data.
    EXPECT_TRUE(info.HasNoData());
    EXPECT_TRUE(info.useClipName);

    ActionClip src;
    src.anim.animName = "slash";
    src.anim.duration = 0.8f;
    src.anim.isBlendAnim = true;
    // Set away from its default of true, so that the copy's true shows the flag was not carried
    // over.
    src.anim.useClipName = false;
    src.baseData.atkPower = 12;
    src.extraData.hitBlood = "blood";
    auto copy = ActionClip::Instantiate(src);
    EXPECT_TRUE(copy->IsSameAction(src));
    EXPECT_FLOAT_EQ(copy->baseData.atkPower, 12);
    EXPECT_EQ(*copy->extraData.hitBlood, "blood");
    EXPECT_FALSE(copy->anim.isBlendAnim) << "the blend flag is not copied";
    EXPECT_TRUE(copy->anim.useClipName);
    ActionClipDataAssets assets;
    EXPECT_STREQ(ActionClipDataAssets::EventAssetRootDir, "Resources/AttackInfo");
    EXPECT_TRUE(assets.attackList.empty());
}

} // namespace
} // namespace zq::RavorOzadod::Battle
