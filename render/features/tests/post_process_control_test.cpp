/*
 * Checks values being pushed into a volume profile from outside, and a UI blur strength being
 * animated. A timeline clip turns a profile into plain values, a mixer blends those by weight into
 * the bound profile and puts the starting values back when destroyed, and a volume control writes
 * its vignette fields as frames pass. The blur tests reuse the same engine fixture and step it in
 * tenths of a second to follow a feedback's routine. The mixer has to process a frame before it
 * has anything to restore.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/feedback_player.h"
#include "platform/media/timeline.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/texture.h"
#include "platform/render/volume.h"
#include "platform/render/volume_profile.h"
#include "platform/ui/translucent_image_source.h"
#include "render/features/feedback_ui_blur.h"
#include "render/features/post_process_control_clip.h"
#include "render/features/post_process_control_mixer_behaviour.h"
#include "render/features/zq_post_process_volume_ctrl.h"
#include "render/volume/circle_based_bloom.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// One vignette number feeds the intensity, both centre coordinates and the red channel, so a
// single expected value can check float, vector and colour blending. Without a lookup argument the
// ColorLookup effect is still added, just with no texture.
std::shared_ptr<VolumeProfile> profile(float vignette, float bloom, float exposure,
                                       std::shared_ptr<Texture> lookup = nullptr) {
    auto p = std::make_shared<VolumeProfile>();
    auto& v = p->Add<Vignette>();
    v.intensity = vignette;
    v.center = {vignette, vignette};
    v.color = {vignette, 0, 0, 1};
    p->Add<CircleBasedBloom>().intensity = bloom;
    p->Add<ColorAdjustments>().postExposure = exposure;
    p->Add<ColorLookup>().texture = std::move(lookup);
    return p;
}

// The name is what tells these textures apart in the checks.
std::shared_ptr<Texture> texture(const char* name) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    return t;
}

// The start, a and b values are evenly spaced (vignette 0.2, 0.6, 1.0), so blends are easy to work
// out by hand and the starting value never equals that of a clip.
struct PostProcessControl : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<VolumeProfile> bound = profile(0.2f, 1, 0.5f, texture("start"));
    PostProcessControlBehaviour a = clip(profile(0.6f, 3, 1.5f, texture("a")));
    PostProcessControlBehaviour b = clip(profile(1.0f, 5, 2.5f, texture("b")));
    // The clip is a local, but the behaviour is returned by value and so outlives it. Being a
    // static member, it can also serve the initialisers above.
    static PostProcessControlBehaviour clip(std::shared_ptr<VolumeProfile> p) {
        PostProcessControlClip c;
        c.volumeProfileData = std::move(p);
        return c.CreatePlayable();
    }
};

TEST_F(PostProcessControl, AClipTakesItsProfilesValuesOnceAndLetsTheProfileGo) {
    PostProcessControlClip c;
    auto p = profile(0.6f, 3, 1.5f);
    c.volumeProfileData = p;
    EXPECT_EQ(c.clipCaps(), 16);
    const PostProcessControlBehaviour first = c.CreatePlayable();
    EXPECT_TRUE(first.init);
    EXPECT_FLOAT_EQ(first.vig_intensity, 0.6f);
    EXPECT_FLOAT_EQ(first.cbb_intensity, 3);
    // The helper never sets the scatter, so 0.7 is the effect's own default read from the profile.
    // The clip without a profile further down gives 0 instead, not this default.
    EXPECT_FLOAT_EQ(first.cbb_scatter, 0.7f);
    EXPECT_EQ(c.volumeProfileData, nullptr);
    // The test still owns the profile and changes it after the clip has let go; a second playable
    // showing 0.6 proves that the values were kept from the first call.
    p->TryGet<Vignette>()->intensity = 9;
    EXPECT_FLOAT_EQ(c.CreatePlayable().vig_intensity, 0.6f);

    PostProcessControlClip empty;
    const PostProcessControlBehaviour zero = empty.CreatePlayable();
    EXPECT_FLOAT_EQ(zero.vig_intensity, 0);
    EXPECT_FLOAT_EQ(zero.cbb_scatter, 0) << "no profile: zero values";
}

// Weight not taken by clips goes to the starting values. A quarter of clip a gives 0.25 * 0.6 +
// 0.75 * 0.2 = 0.3 for the vignette; halves of a and b give 0.3 + 0.5 = 0.8. A texture cannot be
// mixed, so one is picked: b when both weigh one half, the starting one when a clip has just a
// quarter.
TEST_F(PostProcessControl, TheMixerBlendsClipsByWeightWithTheStartingValues) {
    struct Case {
        const char* what;
        float wa, wb;
        float vignette, bloom, exposure;
        const char* lookup;
    };
    const Case cases[] = {
        {"one clip at full weight", 1, 0, 0.6f, 3, 1.5f, "a"},
        {"a cross-fade at one half each", 0.5f, 0.5f, 0.8f, 4, 2, "b"},
        {"a quarter of one clip", 0.25f, 0, 0.3f, 1.5f, 0.75f, "start"},
        {"no clip playing", 0, 0, 0.2f, 1, 0.5f, "start"},
    };
    for (const Case& c : cases) {
        // A new mixer per case takes its starting values from the profile again. That works only
        // because Destroy puts 0.2 and the rest back at the end of the turn; otherwise one case
        // would leak into the next.
        PostProcessControlMixerBehaviour mixer;
        mixer.Process(bound, {{c.wa, &a}, {c.wb, &b}});
        EXPECT_NEAR(bound->TryGet<Vignette>()->intensity, c.vignette, 1e-5) << c.what;
        EXPECT_NEAR(bound->TryGet<Vignette>()->center.x, c.vignette, 1e-5) << c.what;
        EXPECT_NEAR(bound->TryGet<Vignette>()->color.r, c.vignette, 1e-5) << c.what;
        EXPECT_NEAR(bound->TryGet<CircleBasedBloom>()->intensity, c.bloom, 1e-5) << c.what;
        EXPECT_NEAR(bound->TryGet<ColorAdjustments>()->postExposure, c.exposure, 1e-5) << c.what;
        EXPECT_EQ(bound->TryGet<ColorLookup>()->texture->name, c.lookup) << c.what;
        mixer.Destroy();
        EXPECT_FLOAT_EQ(bound->TryGet<Vignette>()->intensity, 0.2f) << c.what << ": restored";
        EXPECT_EQ(bound->TryGet<ColorLookup>()->texture->name, "start");
    }
}

TEST_F(PostProcessControl, EffectsTheProfileLacksAreSkippedAndADestroyBeforeAnyFrameWritesNothing) {
    auto only = std::make_shared<VolumeProfile>();
    only->Add<Vignette>().intensity = 0.4f;
    PostProcessControlMixerBehaviour mixer;
    mixer.Process(only, {{1, &b}});
    EXPECT_FLOAT_EQ(only->TryGet<Vignette>()->intensity, 1);
    // Clip b also carries bloom, exposure and lookup values, but the mixer must not add those
    // effects to a profile without them.
    EXPECT_EQ(only->components.size(), 1u);
    mixer.Process(nullptr, {{1, &a}});
    EXPECT_FLOAT_EQ(only->TryGet<Vignette>()->intensity, 1) << "no profile: nothing happens";

    PostProcessControlMixerBehaviour fresh;
    // Bound but never processed, so there are no starting values to put back. Writing its empty
    // ones would wipe the 1 left by the first mixer.
    fresh.m_TrackBinding = only;
    fresh.Destroy();
    EXPECT_FLOAT_EQ(only->TryGet<Vignette>()->intensity, 1) << "it never took starting values";
}

TEST_F(PostProcessControl, ATimelineSteersTheBoundVolumeAndStoppingMidClipRestoresIt) {
    GameObject& go = GameObject::create("volume");
    go.addComponent<Volume>().profile = bound;
    auto timeline = std::make_shared<TimelineAsset>();
    TimelineTrack track = PostProcessControlTrack::Create("look");
    auto asset = std::make_shared<PostProcessControlClip>();
    asset->volumeProfileData = profile(0.6f, 3, 1.5f, texture("a"));
    TimelineClip clip;
    clip.start = 0;
    clip.duration = 2;
    clip.asset = asset;
    // push_back copies, so the clip has to be complete before it goes into the track, and the
    // track before it goes into the timeline.
    track.clips.push_back(clip);
    timeline->tracks.push_back(track);
    auto& director = go.addComponent<PlayableDirector>();
    director.playOnAwake = false;
    director.playableAsset = timeline;
    // The binding is found by the track's name, so this must match the name given to Create. The
    // target is the object that carries the Volume.
    ASSERT_TRUE(director.SetGenericBinding("look", &go));
    director.Play();
    engine.step(0.5);
    EXPECT_FLOAT_EQ(bound->TryGet<Vignette>()->intensity, 0.6f);
    EXPECT_FLOAT_EQ(bound->TryGet<CircleBasedBloom>()->intensity, 3);
    // Half a second into a clip of two seconds, so the restore comes from the stop and not from
    // the clip running out.
    director.Stop();
    EXPECT_FLOAT_EQ(bound->TryGet<Vignette>()->intensity, 0.2f);
    EXPECT_FLOAT_EQ(bound->TryGet<CircleBasedBloom>()->intensity, 1);
    EXPECT_EQ(bound->TryGet<ColorLookup>()->texture->name, "start");
}

TEST_F(PostProcessControl, TheVolumeControlCopiesItsVignetteValuesEveryFrame) {
    GameObject& go = GameObject::create("ctrl");
    go.addComponent<Volume>().profile = bound;
    auto& ctrl = go.addComponent<ZqPostProcessVolumeCtrl>();
    ctrl.vigIntensity = 0.7f;
    ctrl.vigSmoothness = 0.3f;
    ctrl.vigCenter = {0.25f, 0.75f};
    ctrl.vigColor = {0, 1, 0, 1};
    engine.step(0.1);
    // The control was given no profile; it took the one from the Volume on its own object.
    EXPECT_EQ(ctrl.volumeProfile, bound);
    const Vignette& v = *bound->TryGet<Vignette>();
    EXPECT_FLOAT_EQ(v.intensity, 0.7f);
    EXPECT_FLOAT_EQ(v.smoothness, 0.3f);
    EXPECT_EQ(v.center, (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(v.color, (Color{0, 1, 0, 1}));

    GameObject& late = GameObject::create("late");
    auto& other = late.addComponent<ZqPostProcessVolumeCtrl>();
    // This control has no Volume beside it and is handed a profile without a vignette, so the
    // first step has nothing to write to and must simply pass.
    other.volumeProfile = std::make_shared<VolumeProfile>();
    other.vigIntensity = 0.9f;
    engine.step(0.1);
    auto& added = other.volumeProfile->Add<Vignette>();
    engine.step(0.1);
    EXPECT_FLOAT_EQ(added.intensity, 0) << "found in this frame, used from the next";
    engine.step(0.1);
    EXPECT_FLOAT_EQ(added.intensity, 0.9f);
}

// Base members are built first, so the engine exists when the object is created, and the
// references below are set in the order written. The returned feedback stays valid after the local
// pointer is gone because the player was given a share in it.
struct UIBlur : PostProcessControl {
    GameObject& go = GameObject::create("feedbacks");
    FeedbackPlayer& player = go.addComponent<FeedbackPlayer>();
    TranslucentImageSource& source = go.addComponent<TranslucentImageSource>();
    FeedbackUIBlur& blur(FeedbackUIBlur::Modes mode, float duration) {
        auto f = std::make_shared<FeedbackUIBlur>();
        f->Mode = mode;
        f->Duration = duration;
        f->Curve = Ease::Linear;
        f->translucentImageSource = source;
        player.Add(f);
        return *f;
    }
};

TEST_F(UIBlur, InstantSetsTheStrengthAndADurationOfZeroEndsAtOnce) {
    auto& instant = blur(FeedbackUIBlur::Modes::Instant, 0.2f);
    instant.InstantStrength = 3;
    // The configured 0.2 is ignored in this mode: the strength is set within Play and no routine
    // is started.
    EXPECT_FLOAT_EQ(instant.FeedbackDuration(), 0);
    instant.Play({});
    EXPECT_FLOAT_EQ(source.config.Strength, 3);
    EXPECT_FALSE(instant.coroutine());

    auto& zero = blur(FeedbackUIBlur::Modes::OverTime, 0);
    zero.CurveRemapOne = 5;
    zero.Play({});
    EXPECT_FLOAT_EQ(source.config.Strength, 5) << "the final strength at once";
    EXPECT_FALSE(zero.IsPlaying);
}

TEST_F(UIBlur, ToDestinationRunsFromTheCurrentStrengthOverTheScaledDuration) {
    source.config.Strength = 1;
    player.DurationMultiplier = 2;
    auto& to = blur(FeedbackUIBlur::Modes::ToDestination, 0.2f);
    to.DestinationStrength = 3;
    EXPECT_FLOAT_EQ(to.FeedbackDuration(), 0.4f);
    to.Play({});
    EXPECT_TRUE(to.IsPlaying);
    // The duration is 0.2 * 2 = 0.4 seconds. Three steps make 0.3, still on the way from 1 to 3;
    // four more pass the end, where the strength must be exactly 3 and the routine handle empty.
    for (int i = 0; i < 3; ++i) engine.step(0.1);
    EXPECT_GT(source.config.Strength, 1);
    EXPECT_LT(source.config.Strength, 3);
    for (int i = 0; i < 4; ++i) engine.step(0.1);
    EXPECT_FLOAT_EQ(source.config.Strength, 3);
    EXPECT_FALSE(to.IsPlaying);
    EXPECT_FALSE(to.coroutine());
}

TEST_F(UIBlur, AStopMidAnimationStopsItsRoutine) {
    auto& over = blur(FeedbackUIBlur::Modes::OverTime, 1);
    over.CurveRemapZero = 0;
    over.CurveRemapOne = 10;
    over.Play({});
    engine.step(0.1);
    engine.step(0.1);
    ASSERT_TRUE(over.coroutine().running());
    over.Stop({});
    // A stop leaves the strength where the animation had brought it, neither reset to 0 nor moved
    // on to 10.
    const float held = source.config.Strength;
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 10);
    EXPECT_FALSE(over.IsPlaying);
    // One and a half seconds, longer than the whole animation, so a routine still alive would have
    // reached 10 by now.
    for (int i = 0; i < 15; ++i) engine.step(0.1);
    EXPECT_FLOAT_EQ(source.config.Strength, held) << "nothing moves it after the stop";

    over.Active = false;
    over.Play({});
    engine.step(0.1);
    EXPECT_FLOAT_EQ(source.config.Strength, held) << "an inactive step does not play";
    over.Active = true;
    FeedbackUIBlur::FeedbackTypeAuthorized = false;
    over.Play({});
    // The flag is static and shared by all feedbacks of this type, so it is set back before the
    // check; left off, it would keep later tests from playing.
    FeedbackUIBlur::FeedbackTypeAuthorized = true;
    EXPECT_FALSE(over.coroutine());
}

TEST_F(UIBlur, ASecondPlayWaitsForTheFirstUnlessAdditive) {
    auto& over = blur(FeedbackUIBlur::Modes::OverTime, 1);
    over.Play({});
    engine.step(0.1);
    // A copy of the handle, so it can be compared after further plays. While the first routine
    // runs, another Play keeps the same handle; with additive plays allowed a new routine takes
    // its place in the feedback.
    const RoutineHandle first = over.coroutine();
    over.Play({});
    EXPECT_EQ(over.coroutine(), first);
    over.AllowAdditivePlays = true;
    over.Play({});
    EXPECT_NE(over.coroutine(), first);
}

} // namespace
} // namespace zq
