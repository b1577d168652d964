/*
 * Drives single render items by hand and checks their animation state: which clip is current,
 * which is next, the frame, and the values used for drawing. spawn puts an item into a group of
 * the asset, Play, CrossFade and SetTrigger change its state, and advance then moves its clock and
 * lets UpdateAnimation work out the result. Bone matrix items yield a start index into the baked
 * data, vertex items yield vertical uv values. State carries over between calls, so the order of
 * calls within a test matters.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include <cmath>
#include <functional>

namespace zq::EasyGPUInstancing::testing {
namespace {

using Items = CrowdFixture;

// Advances one item by dt of its own clock, as its group's late update does.
template <class TItem>
void advance(TItem& item, float dt) {
    // The clock has to move first, because UpdateAnimation works from mainTimer and is given no
    // time step of its own.
    item.mainTimer += item.speed * dt;
    item.UpdateAnimation();
}

TEST_F(Items, ALoopingBoneClipAtOneAndAQuarterShowsFrameSeven) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation,
                           {{.name = "run", .length = 1, .totalFrame = 31, .isLoop = true, .startIndex = 600,
                             .bonesCount = 4}});
    auto item = spawn<BMGroup>(*asset);
    item->Play("run");
    // The loop wraps 1.25 s to 0.25 s. The last of the 31 frames has index 30, so 0.25 × 30 = 7.5
    // is cut to frame 7. Each frame takes 3 entries for each of 4 bones: 600 + 84 = 684.
    advance(*item, 1.25f);
    EXPECT_EQ(item->currentAnimFrame, 7);
    EXPECT_FLOAT_EQ(item->startIndex, 600 + 7 * 4 * 3);
    EXPECT_NEAR(item->currentAnimTimer, 0.25f, 1e-5f);
    EXPECT_EQ(item->currentAnimInfo->name, "run");
}

TEST_F(Items, ANonLoopingVertexClipEndsAtItsLastRowReportsOnceAndClears) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation,
                           {{.name = "die", .length = 1, .totalFrame = 30, .isLoop = false, .animStartV = 0.25f,
                             .animEndV = 0.75f}});
    auto item = spawn<VPGroup>(*asset);
    item->onAnimationClipFinished = true;
    item->Play("die");
    advance(*item, 0.5f);
    // Half the clip is half the way between its two rows: 0.25 + 0.5 × (0.75 - 0.25) = 0.5.
    EXPECT_FLOAT_EQ(item->uv_vertical_0, 0.5f);
    EXPECT_FALSE(item->animationChanged);
    // The total of 1.25 s passes the 1 s length, so both rows are held at animEndV instead of
    // running past it.
    advance(*item, 0.75f);
    EXPECT_FLOAT_EQ(item->uv_vertical_0, 0.75f);
    EXPECT_FLOAT_EQ(item->uv_vertical_1, 0.75f);
    EXPECT_TRUE(item->animationChanged);
    EXPECT_EQ(item->finishedAnimationClipName, "die");
    // The clip is dropped, but the last frame (30 - 1 = 29) and the uv values remain, which leaves
    // a pose to draw.
    EXPECT_EQ(item->currentAnimInfo, nullptr);
    EXPECT_EQ(item->currentAnimFrame, 29);
    item->animationChanged = false;
    advance(*item, 0.5f);
    EXPECT_FALSE(item->animationChanged);
    EXPECT_FLOAT_EQ(item->uv_vertical_0, 0.75f) << "the last values stay";
}

TEST_F(Items, CrossFadeTimesAreClampedAndTinyOnesFallBackToTheClipsTransition) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation,
                           {{.name = "idle", .length = 1}, {.name = "run", .length = 2, .transition = 0.3f}});
    auto item = spawn<BMGroup>(*asset);
    item->Play("idle");
    // The fade time is a fraction of the next clip's length, limited to 1. Here 2 becomes 1, and 1
    // × 2 s - 0.01 gives 1.99 s, so 1.98 s is still fading and 2 s is over.
    item->CrossFade("run", 2);
    EXPECT_EQ(item->animationStatus, AnimationStatus::Transition);
    EXPECT_FLOAT_EQ(item->manualTransitionTimer, 2 * 1 - 0.01f);
    advance(*item, 1.98f);
    EXPECT_EQ(item->animationStatus, AnimationStatus::Transition);
    advance(*item, 0.02f);
    EXPECT_EQ(item->animationStatus, AnimationStatus::Normal);
    EXPECT_EQ(item->currentAnimInfo->name, "run");

    item->Play("idle");
    item->CrossFade("run", 0.004f); // 0.004 × 2 − 0.01 < 0: the clip's own 0.3 s
    advance(*item, 0.15f);
    EXPECT_NEAR(item->uv_lerp, 0.5f, 1e-5f);
    advance(*item, 0.2f);
    EXPECT_EQ(item->currentAnimInfo->name, "run");
    EXPECT_EQ(item->manualTransitionTimer, -1);
}

TEST_F(Items, PlayInATransitionKeepsTheNextClipSoTheSameCrossFadeIsIgnored) {
    auto asset = makeAsset("soldier", BakeType::VertexAnimation, {{"idle"}, {"run"}, {"attack"}});
    auto item = spawn<VPGroup>(*asset);
    item->Play("idle");
    item->CrossFade("run", 0.5f);
    // Play sets the status to Normal but leaves nextAnimInfo at run. CrossFade compares its target
    // with nextAnimInfo, so a second fade to run is dropped until ResetAnim clears the next clip.
    item->Play("attack");
    EXPECT_EQ(item->animationStatus, AnimationStatus::Normal);
    EXPECT_EQ(item->nextAnimInfo->name, "run");
    item->CrossFade("run", 0.5f);
    EXPECT_EQ(item->animationStatus, AnimationStatus::Normal);
    EXPECT_EQ(item->currentAnimInfo->name, "attack");
    item->ResetAnim();
    item->Play("attack");
    item->CrossFade("run", 0.5f);
    EXPECT_EQ(item->animationStatus, AnimationStatus::Transition);
}

// The rows of the item's state table, each from its own starting state.
TEST_F(Items, EachRowOfTheStateTable) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation,
                           {{.name = "idle", .length = 1, .transition = 0.2f},
                            {.name = "run", .length = 1, .transition = 0.4f},
                            {.name = "attack", .length = 1, .transition = 0},
                            {.name = "die", .length = 1, .isLoop = false}});
    // from brings a fresh item into the starting state and event is the one call under test; the
    // remaining fields are what must hold afterwards.
    struct Row {
        const char* what;
        std::function<void(BMItem&)> from, event;
        AnimationStatus status;
        const char* current; // "" for none
        const char* next;
    };
    const auto playIdle = [](BMItem& i) { i.Play("idle", 0.5f); };
    // The fade lasts 0.5 × 1 s - 0.01 = 0.49 s, so after 0.1 s the item is still in the middle of
    // it.
    const auto fading = [](BMItem& i) {
        i.Play("idle");
        i.CrossFade("run", 0.5f);
        advance(i, 0.1f);
    };
    // CrossFade takes its time from the argument, while SetTrigger uses the target clip's own
    // transition, so attack with 0 switches at once. With no current clip both start the target
    // directly. SetTrigger also ignores case, which makes IDLE the clip already playing, and an
    // unknown name changes nothing.
    const Row rows[] = {
        {"play from anything", fading, [](BMItem& i) { i.Play("attack", 0.5f); }, AnimationStatus::Normal, "attack",
         "run"},
        {"cross-fade from normal", playIdle, [](BMItem& i) { i.CrossFade("run", 0.5f); }, AnimationStatus::Transition,
         "idle", "run"},
        {"trigger from normal", playIdle, [](BMItem& i) { i.SetTrigger("run"); }, AnimationStatus::Transition, "idle",
         "run"},
        {"trigger without transition", playIdle, [](BMItem& i) { i.SetTrigger("attack"); }, AnimationStatus::Normal,
         "attack", ""},
        {"trigger of the current clip", playIdle, [](BMItem& i) { i.SetTrigger("IDLE"); }, AnimationStatus::Normal,
         "idle", ""},
        {"cross-fade without a clip", [](BMItem&) {}, [](BMItem& i) { i.CrossFade("run", 0.5f); },
         AnimationStatus::Normal, "run", ""},
        {"trigger without a clip", [](BMItem&) {}, [](BMItem& i) { i.SetTrigger("run"); }, AnimationStatus::Normal,
         "run", ""},
        {"cross-fade in a transition", fading, [](BMItem& i) { i.CrossFade("attack", 0.5f); },
         AnimationStatus::Transition, "idle", "attack"},
        {"trigger in a transition", fading, [](BMItem& i) { i.SetTrigger("die"); }, AnimationStatus::Transition, "idle",
         "die"},
        {"a transition completing", fading, [](BMItem& i) { advance(i, 1); }, AnimationStatus::Normal, "run", ""},
        {"a non-looping clip ending", [](BMItem& i) { i.Play("die"); }, [](BMItem& i) { advance(i, 1.5f); },
         AnimationStatus::Normal, "", ""},
        {"reset", fading, [](BMItem& i) { i.ResetAnim(); }, AnimationStatus::Normal, "", ""},
        {"an unknown name", playIdle, [](BMItem& i) { i.CrossFade("fly", 0.5f); }, AnimationStatus::Normal, "idle", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto item = spawn<BMGroup>(*asset);
        r.from(*item);
        // Taken before the event because a cross-fade out of a running fade records the current
        // timer as its start time, while a trigger records 0.
        const float before = item->currentAnimTimer;
        r.event(*item);
        EXPECT_EQ(item->animationStatus, r.status);
        EXPECT_EQ(item->currentAnimInfo ? item->currentAnimInfo->name : "", r.current);
        EXPECT_EQ(item->nextAnimInfo ? item->nextAnimInfo->name : "", r.next);
        if (std::string(r.what) == "cross-fade in a transition") {
            EXPECT_FLOAT_EQ(item->transitionStartTime, before);
        }
        if (std::string(r.what) == "trigger in a transition") {
            EXPECT_FLOAT_EQ(item->transitionStartTime, 0);
        }
        if (std::string(r.what) == "play from anything") {
            EXPECT_FLOAT_EQ(item->currentAnimTimer, 0.5f);
        }
        item->Return();
    }
}

TEST_F(Items, ZeroLengthsNeverDivideByZero) {
    // A length of 0 counts as finished: uv goes to animEndV, and the frame stays at 0 even though
    // totalFrame - 1 would be -1.
    auto vp = makeAsset("vp", BakeType::VertexAnimation,
                        {{.name = "pose", .length = 0, .totalFrame = 0, .isLoop = true, .transition = 0, .animEndV = 0.5f},
                         {.name = "run", .length = 1, .transition = 0}});
    auto v = spawn<VPGroup>(*vp);
    v->Play("pose");
    advance(*v, 0.1f);
    EXPECT_FLOAT_EQ(v->uv_vertical_0, 0.5f);
    EXPECT_EQ(v->currentAnimFrame, 0);
    v->Play("run");
    v->SetTrigger("pose"); // no transition time: switched at once
    EXPECT_EQ(v->currentAnimInfo->name, "pose");
    v->Play("run");
    v->CrossFade("pose", 0.5f); // 0 × 0.5 − 0.01 and a 0 transition: over at once
    advance(*v, 0.1f);
    EXPECT_FLOAT_EQ(v->uv_lerp, 1.f);
    EXPECT_EQ(v->animationStatus, AnimationStatus::Normal);
    EXPECT_EQ(v->currentAnimInfo->name, "pose");

    auto bm = makeAsset("bm", BakeType::BoneMatrixAnimation,
                        {{.name = "pose", .length = 0, .totalFrame = 1, .isLoop = true, .startIndex = 12}});
    auto b = spawn<BMGroup>(*bm);
    b->Play("pose");
    advance(*b, 0.1f);
    EXPECT_EQ(b->currentAnimFrame, 0);
    EXPECT_FLOAT_EQ(b->startIndex, 12);
    EXPECT_FLOAT_EQ(b->currentAnimTimer, 0);
    for (float x : {b->uv_lerp, b->startIndex, b->currentAnimTimer}) EXPECT_TRUE(std::isfinite(x));
}

TEST_F(Items, ATransitionBlendsBothClipsFrames) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation,
                           {{.name = "idle", .length = 1, .totalFrame = 11, .startIndex = 0, .bonesCount = 1},
                            {.name = "run", .length = 2, .totalFrame = 21, .startIndex = 100, .bonesCount = 1}});
    auto item = spawn<BMGroup>(*asset);
    item->Play("idle", 0.5f);
    item->CrossFade("run", 0.505f); // 0.505 × 2 − 0.01 = 1 s
    // idle started at 0.5 s, so it now stands at 0.75 s: 0.75 × 10 = 7.5, frame 7. run starts from
    // 0 and is 0.25 s into 2 s: 0.125 × 20 = 2.5, frame 2. Fractions of a frame are cut off.
    advance(*item, 0.25f);
    EXPECT_NEAR(item->uv_lerp, 0.25f, 1e-4f);
    EXPECT_EQ(item->currentAnimFrame, 7); // idle at 0.75 s of 1
    EXPECT_FLOAT_EQ(item->startIndex, 7 * 3);
    EXPECT_EQ(item->nextAnimFrame, 2); // run at 0.25 s of 2
    EXPECT_FLOAT_EQ(item->nextStartIndex, 100 + 2 * 3);
    // The clock passes the 1 s fade by 0.25 s, yet run's timer reads 1: the excess is not carried
    // into the new clip.
    advance(*item, 1);
    EXPECT_EQ(item->currentAnimInfo->name, "run");
    EXPECT_NEAR(item->currentAnimTimer, 1, 1e-4f) << "run goes on from where the fade left it";
}

TEST_F(Items, TheDescriptionNamesStateAndTimer) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation);
    auto item = spawn<BMGroup>(*asset);
    item->Play("run", 0.5f);
    EXPECT_EQ(item->Description(),
              "Group type : RendererGroupAnimated_BoneMatrix\nIs valid : True\nCulling index : 0\nIs culled : False\n"
              "Animation state : Normal\nCur state : run\nNext state : NULL\nCurrent frame : 0\n"
              "Is loop:TrueTotalFrame:31CurrentFrame:0Timer:0.50/1.00");
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
