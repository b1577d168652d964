/*
 * Runs both animator components through whole engine frames and checks their playback, callbacks,
 * attachments and registration with the manager. A test sets up an object first and then steps the
 * engine, since the first step is what gives the animator its instance. Within a frame the update
 * pass reports finished clips and the late pass advances them, so an end reached in one frame is
 * heard in the next. Some tests set an item's timers directly to reach an exact time without a
 * frame.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include "render/instancing/easy_instancing_animator_bm.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/gpu_instancing_projector_shadow.h"

namespace zq::EasyGPUInstancing::testing {
namespace {

struct Animators : CrowdFixture {
    std::shared_ptr<RendererAsset> vpAsset = makeAsset(
        "soldier_vp", BakeType::VertexAnimation,
        {{.name = "idle", .isDefault = true}, {.name = "run"}, {.name = "attack", .length = 0.5f, .isLoop = false}});
    // Here run lasts 2 s, so seconds and normalised time differ: 0.5 s into it is 0.25.
    std::shared_ptr<RendererAsset> bmAsset = makeAsset(
        "soldier_bm", BakeType::BoneMatrixAnimation,
        {{.name = "idle", .isDefault = true}, {.name = "run", .length = 2}, {.name = "attack", .length = 0.5f,
                                                                            .isLoop = false}});

    // An animator on a new object, its instance taken at the first frame's start.
    template <class A>
    A& animator(const std::string& name, std::shared_ptr<RendererAsset> asset, Vector3 at = {0, 0, 10}) {
        GameObject& go = GameObject::create(name);
        go.transform().setPosition(at);
        auto& a = go.addComponent<A>();
        // Setting the asset after addComponent is early enough, because nothing reads it before
        // the next step. Tests use the same gap to queue requests or set flags.
        a.rendererAsset = std::move(asset);
        return a;
    }
};

TEST_F(Animators, ARequestBeforeTheInstanceIsPlayedFromTheStartOnlyTheLast) {
    auto& a = animator<EasyInstancingAnimator_VP>("a", vpAsset);
    a.Play("attack");
    a.CrossFade("run", 0.3f);
    // Only one request is kept, so run has replaced attack.
    EXPECT_EQ(*a.animationCached, "run");
    auto& b = animator<EasyInstancingAnimator_VP>("b", vpAsset);
    engine.step(0.1);
    EXPECT_EQ(*a.CurrentAnimName(), "run");
    // The queued cross-fade starts as a plain play, with no blend from an earlier clip.
    EXPECT_EQ(a.rendererGroupItem->animationStatus, AnimationStatus::Normal);
    EXPECT_FALSE(a.animationCached);
    EXPECT_EQ(*b.CurrentAnimName(), "idle") << "the default clip without a request";
    EXPECT_EQ(a.defaultClip(), "idle");
    EXPECT_EQ(a.ClipCount(), 3);
    EXPECT_EQ(a.animationInfos()->size(), 3u);
}

TEST_F(Animators, DisablingAndEnablingRestartsWithTheDefaultClip) {
    auto& a = animator<EasyInstancingAnimator_BM>("a", bmAsset);
    engine.step(0.1);
    a.Play("run", 0.5f);
    a.setEnabled(false);
    EXPECT_EQ(a.rendererGroupItem, nullptr);
    EXPECT_EQ(RendererManager::Instance()->updaterDic.count, 0);
    // This was the asset's only user, so giving back its instance also takes the asset out of the
    // manager.
    EXPECT_EQ(RendererManager::Instance()->rendererAssetDic.count, 0);
    EXPECT_TRUE(a.IsCulled());
    a.setEnabled(true);
    // No step lies between enabling and this check: once started, an animator takes its new
    // instance inside setEnabled, and the run request from before is not restored.
    EXPECT_EQ(*a.CurrentAnimName(), "idle");
    EXPECT_FLOAT_EQ(a.rendererGroupItem->currentAnimTimer, 0);
    EXPECT_EQ(RendererManager::Instance()->updaterDic.count, 1);
}

TEST_F(Animators, TheInstanceFollowsTheObjectUnlessTheOwnerMovesIt) {
    auto& a = animator<EasyInstancingAnimator_VP>("a", vpAsset, {1, 0, 10});
    auto& m = animator<EasyInstancingAnimator_VP>("m", vpAsset, {2, 0, 10});
    m.manualUpdateLocomotion = true;
    engine.step(0.1);
    // The manual flag stops only the later following; the first placement still comes from the
    // transform.
    EXPECT_FLOAT_EQ(m.locomotion->worldPosition.x, 2) << "it starts where the object is";
    a.transform().setPosition({-1, 0, 10});
    m.transform().setPosition({-2, 0, 10});
    engine.step(0.1);
    EXPECT_FLOAT_EQ(a.locomotion->worldPosition.x, -1);
    EXPECT_FLOAT_EQ(m.locomotion->worldPosition.x, 2);
    // Following uses up the transform's changed flag, so it is clear again by the end of the
    // frame.
    EXPECT_FALSE(a.transform().hasChanged());
    m.locomotion->UpdatePosition({-3, 0, 10});
    engine.step(0.1);
    engine.step(0.1);
    const auto d = draws();
    // Both animators share an asset and so a single draw, with the matrices in creation order: 0
    // is a, 1 is m.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0]->matrices[0].translation().x, -1);
    EXPECT_FLOAT_EQ(d[0]->matrices[1].translation().x, -3);
}

TEST_F(Animators, StopRewindsAndPauseFreezes) {
    auto& a = animator<EasyInstancingAnimator_BM>("a", bmAsset);
    engine.step(0.1);
    a.Play("run");
    engine.step(0.5);
    a.Stop(false);
    // Stop(false) rewinds without pausing, which is why the next 0.5 s step brings the timer to
    // 0.5.
    EXPECT_FLOAT_EQ(a.rendererGroupItem->currentAnimTimer, 0);
    engine.step(0.5);
    EXPECT_NEAR(a.rendererGroupItem->currentAnimTimer, 0.5f, 1e-5f);
    EXPECT_TRUE(a.IsPlaying());
    a.Pause(true);
    EXPECT_FALSE(a.IsPlaying());
    engine.step(0.5);
    EXPECT_NEAR(a.rendererGroupItem->currentAnimTimer, 0.5f, 1e-5f);
    // 0.5 s of run's 2 s, unchanged by the paused step.
    EXPECT_NEAR(a.CurrentNormalizeTime(), 0.25f, 1e-5f);
    a.setSpeed(2);
    EXPECT_FLOAT_EQ(a.rendererGroupItem->speed, 2);
    a.ResetAnim();
    // The reset drops both the speed of 2 and the current clip, while the instance itself stays.
    EXPECT_FLOAT_EQ(a.Speed(), 1);
    EXPECT_FALSE(a.CurrentAnimName());
}

TEST_F(Animators, TheNormalisedTimeOfACrossFadeIsThatOfTheClipFadedTo) {
    auto& a = animator<EasyInstancingAnimator_BM>("a", bmAsset);
    EXPECT_EQ(a.CurrentNormalizeTime(), 0) << "no instance";
    engine.step(0.1);
    a.Play("idle", 0.5f);
    a.CrossFade("run", 0.5f); // 0.99 s of run's 2
    // Moving mainTimer by hand and updating directly lets exactly 0.5 s pass. The fade is still
    // going on, and the result is run's 0.5 / 2 = 0.25.
    a.rendererGroupItem->mainTimer += 0.5f;
    a.rendererGroupItem->UpdateAnimation();
    EXPECT_NEAR(a.CurrentNormalizeTime(), 0.25f, 1e-5f);
    a.Play("attack");
    // The timer is put at attack's full length: 0.5 / 0.5 reads as 1 and does not wrap to 0.
    a.rendererGroupItem->currentAnimTimer = 0.5f;
    EXPECT_FLOAT_EQ(a.CurrentNormalizeTime(), 1);
}

TEST_F(Animators, AFinishedClipIsReportedOnceAndWaitsForACallback) {
    auto& a = animator<EasyInstancingAnimator_VP>("a", vpAsset);
    engine.step(0.1);
    std::vector<std::string> heard;
    a.setOnAnimationFinished([&](const std::string& n) { heard.push_back(n); });
    a.Play("attack");
    engine.step(0.6); // finishes in the late pass
    engine.step(0.1); // reported in the next update pass
    // A further pass, which would add a second entry if the report were not used up by the first.
    engine.step(0.1);
    EXPECT_EQ(heard, std::vector<std::string>{"attack"});

    auto& b = animator<EasyInstancingAnimator_VP>("b", vpAsset);
    engine.step(0.1);
    b.Play("attack");
    b.rendererGroupItem->onAnimationClipFinished = true; // a listener that has gone
    engine.step(0.6);
    engine.step(0.1);
    // The update pass leaves the mark standing while there is nobody to tell, so a callback set
    // later still hears of the end.
    EXPECT_TRUE(b.rendererGroupItem->animationChanged) << "kept without a callback";
    std::vector<std::string> late;
    b.setOnAnimationFinished([&](const std::string& n) { late.push_back(n); });
    engine.step(0.1);
    EXPECT_EQ(late, std::vector<std::string>{"attack"});
}

// All four clips finish in the same late pass, so all four reports are due in one update pass.
// SmartDic fills a freed position with its last entry: from a, b, c, d, removing a gives d, b, c,
// and removing c at b's turn gives d, b. An index walk over the live list would then end without
// calling d, so the pass has to walk a copy and still leave out updaters removed on the way.
TEST_F(Animators, ACallbackDisablingItsAnimatorMidPassLeavesTheOthersCalledOnce) {
    std::vector<EasyInstancingAnimator_VP*> all;
    for (const char* n : {"a", "b", "c", "d"}) all.push_back(&animator<EasyInstancingAnimator_VP>(n, vpAsset));
    engine.step(0.1);
    std::vector<std::string> heard;
    for (auto* a : all) {
        a->setOnAnimationFinished([&heard, a](const std::string& clip) {
            heard.push_back(a->gameObject().name() + " " + clip);
            if (a->gameObject().name() == "a") a->setEnabled(false);
            if (a->gameObject().name() == "b") GameObject::find("c")->getComponent<EasyInstancingAnimator_VP>()->setEnabled(false);
        });
        a->Play("attack");
    }
    engine.step(0.6);
    engine.step(0.1);
    // c had finished too, but b's callback disabled it before its turn.
    EXPECT_EQ(heard, (std::vector<std::string>{"a attack", "b attack", "d attack"}));
    engine.step(0.1);
    EXPECT_EQ(heard.size(), 3u);
    // b and d remain registered.
    EXPECT_EQ(RendererManager::Instance()->updaterDic.count, 2);
}

TEST_F(Animators, AttachmentsFollowTheTagOfTheCurrentFrame) {
    auto asset = makeAsset("sworded", BakeType::BoneMatrixAnimation,
                           {{.name = "idle", .length = 1, .totalFrame = 3, .isDefault = true}});
    auto& clip = *(*asset->animationList)[0];
    clip.tagNames = std::vector<std::string>{"hand_r"};
    // Frame i puts the tag at x = i, so the position read back tells which frame was used.
    std::vector<Matrix4x4> frames(3);
    for (int i = 0; i < 3; ++i)
        frames[static_cast<std::size_t>(i)] =
            Matrix4x4::trs({static_cast<float>(i), 1, 0}, Quaternion::euler(0, 90, 0), {2, 2, 2});
    clip.tagMatrices = std::vector<InstancingAnimationClip::MatrixList>{InstancingAnimationClip::MatrixList(frames)};
    auto& a = animator<EasyInstancingAnimator_BM>("a", asset);
    GameObject& sword = GameObject::create("sword", &a.transform());
    GameObject& gone = GameObject::create("gone", &a.transform());
    a.attachedRenderers.push_back({"hand_r", Ref<Transform>(&sword.transform()), {}});
    a.attachedRenderers.push_back({"hand_r", Ref<Transform>(&gone.transform()), {}});
    // Destroyed before the first step, this leaves an attachment whose weak reference is empty; it
    // must be passed over without disturbing the sword.
    destroyImmediate(gone);
    engine.step(0.6); // frame floor(0.6 × 2) = 1
    EXPECT_EQ(a.rendererGroupItem->currentAnimFrame, 1);
    EXPECT_TRUE(math::approx(sword.transform().localPosition(), {1, 1, 0}));
    EXPECT_TRUE(math::approx(sword.transform().localRotation(), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(math::approx(sword.transform().localScale(), {2, 2, 2}));
    // With no current clip there is no frame to read a tag from, so the step leaves the sword
    // where it was.
    a.rendererGroupItem->ResetAnim();
    engine.step(0.6);
    EXPECT_TRUE(math::approx(sword.transform().localPosition(), {1, 1, 0})) << "the last matrix stays";
}

TEST_F(Animators, AWrongVariantOrAMissingInstanceIsAnErrorLine) {
    // A vertex animator on a bone matrix asset: the asset has no group of that kind to give, so
    // the animator stays without an instance.
    auto& a = animator<EasyInstancingAnimator_VP>("wrong", bmAsset);
    engine.step(0.1);
    EXPECT_EQ(a.rendererGroupItem, nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Init wrong failed, renderer group is null"});
    log.clear();
    EXPECT_EQ(a.TryGetAnimationByName("run"), nullptr);
    // The clip name follows the message text without a space, hence "nullrun".
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"rendererGroupItem == nullrun"});
    auto& b = animator<EasyInstancingAnimator_BM>("b", bmAsset);
    engine.step(0.1);
    // The lookup ignores case and returns the clip under its own spelling.
    EXPECT_EQ(b.TryGetAnimationByName("RUN")->name, "run");
    // The item goes back behind the animator's back: the animator still holds it, but it no longer
    // has a group, which is reported differently from having no item.
    b.rendererGroupItem->Return();
    log.clear();
    EXPECT_EQ(b.TryGetAnimationByName("run"), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"rendererGroupItem.group == nullrun"});
    b.SetTrigger("");
    EXPECT_FALSE(b.animationCached);
    EXPECT_NE(b.Description().find("Asset : soldier_bm\n"), std::string::npos);
}

TEST_F(Animators, TheProjectorShadowComponentSetsTheSecondCamera) {
    GameObject& go = GameObject::create("Projector");
    go.addComponent<Camera>();
    auto& shadow = go.addComponent<GPUInstancingProjectorShadow>();
    // Set before the first step, which hands the camera on the same object to the manager.
    shadow.openGpuInstancingShadow = true;
    engine.step(0.1);
    EXPECT_EQ(RendererManager::Instance()->projectorCamera.get(), go.getComponent<Camera>());
    shadow.EnableShadow(false);
    // Switching the shadow off takes effect at once, without a frame in between.
    EXPECT_EQ(RendererManager::Instance()->projectorCamera.get(), nullptr);
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing

namespace zq::EasyGPUInstancing::testing {
namespace {

struct AnimatorCopies : CrowdFixture {};

TEST_F(AnimatorCopies, ACopiedCharacterTakesAnInstanceOfItsOwnAndItsOwnAttachments) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation, {{.name = "idle", .isDefault = true}});
    GameObject& go = GameObject::create("soldier");
    go.transform().setPosition({0, 0, 10});
    GameObject& sword = GameObject::create("sword", &go.transform());
    auto& a = go.addComponent<EasyInstancingAnimator_BM>();
    a.rendererAsset = asset;
    a.animSpeed = 1.5f;
    a.attachedRenderers.push_back({"hand_r", Ref<Transform>(&sword.transform()), {}});
    engine.step(0.1);
    // Copied while the original is already playing, so its settings must carry over but its item
    // and locomotion must not be shared.
    GameObject& copy = instantiate(go);
    engine.step(0.1);
    auto* b = copy.getComponent<EasyInstancingAnimator_BM>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->rendererGroupItem, nullptr);
    EXPECT_NE(b->rendererGroupItem, a.rendererGroupItem);
    EXPECT_NE(b->locomotion, a.locomotion);
    EXPECT_FLOAT_EQ(b->rendererGroupItem->speed, 1.5f);
    // Two items in the one group: the copy added its own and needed no second group.
    EXPECT_EQ(asset->groups[0]->DataCount(), 2);
    // The reference to the sword now points at the copy's own child; otherwise both animators
    // would move the original's sword.
    EXPECT_EQ(b->attachedRenderers[0].transform.get(), copy.transform().find("sword"));
    EXPECT_NE(b->GetInstanceID(), a.GetInstanceID());
    // SmartDic refuses a key it already holds, so a count of 2 shows that the copy registered
    // under a key of its own.
    EXPECT_EQ(RendererManager::Instance()->updaterDic.count, 2);
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
