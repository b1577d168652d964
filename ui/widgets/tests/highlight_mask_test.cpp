/*
 * Checks a full-screen mask that leaves a hole over a target. The hole is written to the image's
 * material as the vector _Rect (x, y, width, height), and the tests read it from there. A
 * RectTransform target is padded and, if dynamic, followed from frame to frame. A plain Rect
 * instead gets a looping shrink animation, while touches are judged by the final hole from the
 * start. Animations run in the shared tween manager, so the mask must replace and stop just its
 * own.
 */
#include "platform/render/material.h"
#include "platform/ui/image.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_ui_highlight_mask.h"

namespace zq::widgettest {
namespace {

// Compares within a tolerance, which is wide where an animation is caught in mid-flight and narrow
// where it rests.
void expectNear(Vector4 got, Vector4 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
    EXPECT_NEAR(got.w, want.w, eps);
}

// A full-screen mask image with the mask, and a target under the canvas.
struct HighlightMask : WidgetWorld {
    Image* image = nullptr;
    ZqUIHighlightMask* mask = nullptr;
    RectTransform* target = nullptr;
    void SetUp() override {
        WidgetWorld::SetUp();
        auto& m = rect("Mask", &canvas->transform(), {0, 0}, {0, 0}, {0, 0});
        // Stretched anchors with a zero size delta make the mask cover the whole canvas.
        m.setAnchorMin({0, 0});
        m.setAnchorMax({1, 1});
        image = &m.gameObject().addComponent<Image>();
        mask = &m.gameObject().addComponent<ZqUIHighlightMask>();
        // With anchor and pivot both at the lower left, the anchored position is the target's
        // corner, so expected holes can be worked out directly from it.
        target = &rect("Target", &canvas->transform(), {100, 50}, {0, 0}, {0, 0});
        target->setAnchoredPosition({200, 300});
    }
    // Returns -1 in each component while there is no material, which cannot be mistaken for one of
    // the expected holes.
    Vector4 drawn() const { return image->material ? image->material->vectors["_Rect"] : Vector4{-1, -1, -1, -1}; }
};

TEST_F(HighlightMask, AStaticTargetIsAppliedOnceAndADynamicOneFollowed) {
    EXPECT_EQ(mask->padding, 10);
    mask->SetTarget(target, false, 10);
    // Padding widens the hole on both sides: 200 - 10 = 190, 300 - 10 = 290, 100 + 20 = 120 and 50
    // + 20 = 70.
    EXPECT_EQ(drawn(), (Vector4{190, 290, 120, 70}));
    EXPECT_EQ(mask->maskRectSP, (Rect{190, 290, 120, 70}));
    // Zeroing the vector makes a later write visible. If it is still zero after an update, the
    // mask wrote nothing.
    image->material->vectors["_Rect"] = {};
    mask->UpdateMask();
    EXPECT_EQ(drawn(), Vector4{}) << "nothing moved: nothing set";
    target->setAnchoredPosition({400, 300});
    step();
    EXPECT_EQ(drawn(), Vector4{}) << "not dynamic";
    mask->SetTarget(target, true, 0);
    target->setAnchoredPosition({500, 100});
    step();
    EXPECT_EQ(drawn(), (Vector4{500, 100, 100, 50})) << "followed in the same frame";
    EXPECT_EQ(mask->animationsStarted(), 0) << "a target plays no animation";
}

TEST_F(HighlightMask, AGivenHoleShrinksFromTwoAndAHalfAndLetsTouchesThrough) {
    mask->SetTarget(Rect{100, 200, 50, 40}, 10);
    EXPECT_EQ(drawn(), (Vector4{100, 200, 50, 40})) << "unpadded";
    // Touches: the hole passes from the first frame on, outside is caught.
    EXPECT_FALSE(image->Raycast({120, 220}));
    EXPECT_TRUE(image->Raycast({99, 220}));
    EXPECT_TRUE(image->Raycast({150, 220})) << "the maximum edge is outside";
    EXPECT_FALSE(image->Raycast({100, 200})) << "the minimum edge is inside";
    step();
    // Scaled by 2.5 about its centre (125, 220), the hole is 125 x 100 with its corner at (62.5,
    // 170). The tolerance of 4 allows for the first frame's shrinking.
    expectNear(drawn(), {62.5f, 170, 125, 100}, 4);
    EXPECT_FALSE(image->Raycast({120, 220})) << "the touch area stays the final hole";
    // Frame 59, near the end of the shrink. The hole then rests until frame 119, and by frame 121
    // the loop, about two seconds long, has begun again.
    step(58);
    expectNear(drawn(), {100, 200, 50, 40}, 0.5f);
    step(60);
    expectNear(drawn(), {100, 200, 50, 40}, 1e-3f);
    step(2);
    EXPECT_GT(drawn().z, 100) << "it loops from the beginning";
    // SetMaskRect moves the drawn hole until the next step.
    mask->SetMaskRect({1, 2, 3, 4});
    EXPECT_EQ(drawn(), (Vector4{1, 2, 3, 4}));
    step();
    EXPECT_NE(drawn(), (Vector4{1, 2, 3, 4}));
}

TEST_F(HighlightMask, OneSequencePerMaskAndDisablingKillsOnlyItsOwn) {
    mask->SetTarget(Rect{100, 200, 50, 40}, 0);
    mask->UpdateMask();
    mask->PlayMaskAnim();
    EXPECT_EQ(mask->animationsStarted(), 1) << "the same hole keeps its animation";
    step();
    EXPECT_EQ(tweens->PlayingCount(), 1);
    mask->SetTarget(Rect{0, 0, 10, 10}, 0);
    EXPECT_EQ(mask->animationsStarted(), 2);
    step();
    EXPECT_EQ(tweens->PlayingCount(), 1) << "a new hole replaces the old animation";
    // The new hole is centred on (5, 5), so at 2.5 times its size it is 25 wide and starts at 5 -
    // 12.5 = -7.5.
    expectNear(drawn(), {-7.5f, -7.5f, 25, 25}, 1);
    // Someone else's tween with the same id survives the mask's disabling.
    float other = 0;
    // Ten seconds is longer than the test runs, so this tween can stop early only if something
    // kills it, as killing by id would.
    auto t = TweenManager::DOFloat(0, 1, 10, [&](float v) { other = v; });
    t->SetId(ZqUIHighlightMask::kAnimationId);
    tweens->Play(t);
    step();
    mask->setEnabled(false);
    EXPECT_FALSE(mask->animating());
    step();
    EXPECT_EQ(tweens->PlayingCount(), 1);
    EXPECT_GT(other, 0);
    // Disabling leaves the last drawn hole in place: it neither jumps to the final size nor goes
    // on shrinking.
    const Vector4 frozen = drawn();
    step(5);
    EXPECT_EQ(drawn(), frozen);
}

} // namespace
} // namespace zq::widgettest
