/*
 * Plays the item animations of lists and of stand-alone components and samples them at chosen
 * moments. In most cases the item is a frame whose first child, the body, is what moves and fades,
 * so the slot itself can keep its place. Some animations set their start pose at the call, before
 * any frame runs, and then advance with step(). The list actions also rebind and reorder items, so
 * those tests compare object identity and recorded callbacks as well as positions. Steps are 1/60
 * s unless a test passes its own length.
 */
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/ui/ui_pose.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_list_item_show_anim.h"
#include "ui/widgets/zq_liveness_ani.h"
#include "ui/widgets/zq_play_item_ani.h"

namespace zq {
namespace {

using namespace widgettest;
using Anim = ZqLoopScrollView::ItemAnimType;

// Helpers for items with the same shape as those the list fixture makes.
struct ItemAnimations : WidgetWorld {
    // An item of 400 x 100 at the top of a content, with a body (image,
    // canvas group) anchored at its top-left corner.
    GameObject& item(Transform& parent, const std::string& name = "item") {
        auto& it = rect(name, &parent, {400, 100});
        // Anchored at the item's corner, the body rests at (0, 0), so an offset read later is
        // purely the animation's.
        auto& body = rect("body", &it.transform(), {400, 100});
        body.gameObject().addComponent<CanvasGroup>();
        return it.gameObject();
    }
    // Relies on the body being child 0. An item without children cannot be passed.
    static RectTransform& bodyOf(GameObject& it) {
        return *it.transform().getChild(0).gameObject().getComponent<RectTransform>();
    }
    static CanvasGroup& groupOf(GameObject& it) {
        return *it.transform().getChild(0).gameObject().getComponent<CanvasGroup>();
    }
};

TEST_F(ItemAnimations, BounceFadeInRisesFromTenBelowToOnePointTwoBelow) {
    auto& holder = GameObject::create("holder", &canvas->transform());
    auto& list = holder.addComponent<ZqLoopScrollView>();
    GameObject& it = item(canvas->transform());
    RectTransform& body = bodyOf(it);
    list.PlayItemAni(it);
    // Read before any step: the start pose must be in place at once, or the item would flash at
    // full opacity for a frame.
    EXPECT_NEAR(body.anchoredPosition().y, -10, 1e-4) << "10 units below its resting place";
    EXPECT_NEAR(groupOf(it).alpha, 0, 1e-6);
    float last = body.anchoredPosition().y;
    // 14 frames are 0.233 s. The body may only rise in that time, with a small allowance for
    // rounding, and the fade must be complete at its end.
    for (int i = 0; i < 14; ++i) {
        step();
        EXPECT_GE(body.anchoredPosition().y, last - 1e-4);
        last = body.anchoredPosition().y;
    }
    EXPECT_NEAR(groupOf(it).alpha, 1, 1e-6);
    // 16 frames in all, 0.267 s, are enough for the closing set to take effect.
    step(2);
    EXPECT_NEAR(body.anchoredPosition().y, -1.2f, 1e-4) << "the end set leaves it 1.2 below";
    EXPECT_NEAR(body.anchoredPosition().x, 0, 1e-4);
}

TEST_F(ItemAnimations, UnilateralSlidingGoesOutComesHomeAndNudges) {
    auto& holder = GameObject::create("holder", &canvas->transform());
    auto& list = holder.addComponent<ZqLoopScrollView>();
    list.playItemAni = Anim::UnilateralSliding;
    GameObject& it = item(canvas->transform());
    RectTransform& body = bodyOf(it);
    // Starting at 4 instead of 0 shows that the offsets are relative: 4 + 750 = 754 on the way out
    // and 4 + 10 = 14 for the nudge.
    body.setAnchoredPosition({4, 0});
    list.PlayItemAni(it);
    // A frame of no length starts the sequence without moving it on. The steps after it each land
    // on the end of one phase: 0.27 s home, 0.12 s out and 0.135 s back.
    step(1, 0.0);
    EXPECT_NEAR(body.anchoredPosition().x, 754, 1e-3) << "750 out at once";
    step(1, 0.27);
    EXPECT_NEAR(body.anchoredPosition().x, 4, 1e-3) << "home";
    step(1, 0.12);
    EXPECT_NEAR(body.anchoredPosition().x, 14, 1e-3) << "+10";
    step(1, 0.135);
    EXPECT_NEAR(body.anchoredPosition().x, 4, 1e-3) << "and back";
    EXPECT_NEAR(groupOf(it).alpha, 1, 1e-6) << "no fade";
}

TEST_F(ItemAnimations, FadeInFadesTheItemItself) {
    auto& holder = GameObject::create("holder", &canvas->transform());
    auto& list = holder.addComponent<ZqLoopScrollView>();
    list.playItemAni = Anim::FadeIn;
    GameObject& it = item(canvas->transform());
    // The item gets a group of its own beside the body's, so that the test can tell which of the
    // two is faded.
    auto& own = it.addComponent<CanvasGroup>();
    list.PlayItemAni(it);
    EXPECT_EQ(own.alpha, 0);
    step(1, 0.748);
    EXPECT_NEAR(own.alpha, 1, 1e-6);
    EXPECT_NEAR(groupOf(it).alpha, 1, 1e-6) << "the body's own group is left alone";
}

// Adds a real list whose viewport is 1000 high with rows of 100, so ten rows fit exactly.
struct ListActions : ItemAnimations {
    Binds binds;
    ListParts p;
    // Turns off the spread of item creation over frames and steps until the list reports that it
    // is shown. Actions are then tested on a settled list.
    void make(int count) {
        p = makeList(*canvas, "List", {400, 1000}, {400, 100});
        p.list->listFrameUpdate = false;
        p.list->Init(count, binds.callback());
        while (!p.list->hasShowList()) step();
        // Drops the binds of the first fill, so that what is recorded later comes from the action
        // under test.
        binds.indices.clear();
    }
    // Slot s rests at -100 * s, so slot 5 is at -500. The slot must hold an item, since nothing is
    // checked here.
    float y(int slot) const {
        return UiPose::localPosition(p.list->slots()[static_cast<std::size_t>(slot)]->info->obj->transform()).y;
    }
};

TEST_F(ListActions, MoveItemActionOnTheLastItemOfARunRisesBackIntoItsSlot) {
    make(30);
    // Slot 10 sits at y = -1000, just at the lower edge of the viewport, and no shown item follows
    // it. The move therefore has nothing to pull up, and the same object returns to the same slot.
    GameObject* tenth = p.list->slots()[10]->info->obj.get();
    p.list->MoveItemAction(10);
    EXPECT_FALSE(p.scroll->enabled());
    // 0.38 s are about 23 frames, and four more make 27, so 30 steps are past the reorder but not
    // yet past the rise.
    step(30); // past the slide out (0.15 + 0.23 s and four frames) and the reorder
    EXPECT_EQ(binds.indices, std::vector<int>{10});
    EXPECT_EQ(p.list->slots()[10]->info->obj.get(), tenth);
    step(40);
    EXPECT_NEAR(y(10), -1000, 1e-3) << "it reappeared a row below and rose back";
    EXPECT_NEAR(UiPose::localPosition(tenth->transform()).x, 0, 1e-3);
    EXPECT_NEAR(groupOf(*tenth).alpha, 1, 1e-6);
    EXPECT_TRUE(p.scroll->enabled());
    EXPECT_EQ(p.list->moveActionFlag(), 0u);
}

TEST_F(ListActions, ScaleItemActionToTheLastSlotWithScrollingOffMeanwhile) {
    make(8);
    // Objects are compared by address: after the action the scaled one must be reused in the last
    // slot, and its neighbour must have moved up by one.
    GameObject* second = p.list->slots()[2]->info->obj.get();
    GameObject* third = p.list->slots()[3]->info->obj.get();
    p.list->ScaleItemAction(2);
    for (int i = 0; i < 30; ++i) {
        step();
        // The flag returns to 0 when the action is over, and from then on scrolling may be enabled
        // again. Until that happens it must stay off in each frame.
        if (p.list->moveActionFlag() == 0) break;
        EXPECT_FALSE(p.scroll->enabled()) << "frame " << i;
    }
    step(30);
    EXPECT_TRUE(p.scroll->enabled());
    // The slots from the removed one to the last have changed their content, so those six are
    // bound again. Slots 0 and 1 are not touched.
    EXPECT_EQ(binds.indices, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(p.list->slots()[7]->info->obj.get(), second) << "to the list's last slot";
    EXPECT_EQ(p.list->slots()[2]->info->obj.get(), third);
    for (int s = 0; s < 8; ++s) {
        EXPECT_NEAR(y(s), -100.0f * s, 1e-3) << "slot " << s;
        Vector3 scale = p.list->slots()[static_cast<std::size_t>(s)]->info->obj->transform().localScale();
        EXPECT_NEAR(scale.x, 1, 1e-4) << "slot " << s;
    }
}

TEST_F(ItemAnimations, ListItemShowAnimWithDelayZeroRevealsThreeOfFive) {
    auto& parent = rect("parent", &canvas->transform(), {400, 500});
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(&item(parent.transform(), "k" + std::to_string(i)));
        kids.back()->setActive(false);
    }
    auto& anim = parent.gameObject().addComponent<ZqListItemShowAnim>();
    anim.delay = 0;
    anim.interval = 0.1f;
    anim.fixedChildCount = 3;
    step();
    EXPECT_TRUE(kids[0]->activeSelf()) << "the first item pops in on the first frame";
    float popped = bodyOf(*kids[0]).transform().localScale().x;
    // One frame is (1/60) / 0.1 = 1/6 of the interval. The scale covers the eased part of the way
    // from 0.2 to 1.
    EXPECT_NEAR(popped, 0.2f + 0.8f * evaluateEase(kDefaultEase, (1.0f / 60) / 0.1f), 1e-4)
        << "from 0.2 towards 1";
    // One second is ample for three items at 0.1 s each. If the limit of three were ignored, the
    // last two would have appeared as well.
    step(60);
    EXPECT_TRUE(kids[1]->activeSelf());
    EXPECT_TRUE(kids[2]->activeSelf());
    EXPECT_FALSE(kids[3]->activeSelf());
    EXPECT_FALSE(kids[4]->activeSelf());
    // The component switches itself off when done, with its index at 3, one past the last item
    // shown.
    EXPECT_FALSE(anim.enabled());
    EXPECT_EQ(anim.activeIndex, 3);
    EXPECT_NEAR(bodyOf(*kids[2]).transform().localScale().x, 1, 1e-4);
}

TEST_F(ItemAnimations, PlayItemAniWithoutWaitsShowsEveryChildInOneStep) {
    auto& parent = rect("parent", &canvas->transform(), {400, 500});
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(&item(parent.transform(), "k" + std::to_string(i)));
        kids.back()->setActive(false);
    }
    auto& anim = parent.gameObject().addComponent<ZqPlayItemAni>();
    anim.listFrameUpdate = false;
    // The component needs a frame to start, and its listRoot is set by the time that frame ends.
    // Calling StartPlayListAni() comes after that.
    step(); // it starts
    ASSERT_TRUE(anim.listRoot);
    anim.StartPlayListAni();
    // The call just queues a routine; the children appear when the runner next steps. Without
    // waits the routine finishes within that one step.
    ASSERT_EQ(runner->QueuedCount(), 1u);
    step();
    ASSERT_EQ(runner->QueuedCount(), 0u);
    for (GameObject* k : kids) EXPECT_TRUE(k->activeSelf());
    step(20);
    for (GameObject* k : kids) {
        // The end pose differs from that of the list's own bounce, which stops 1.2 below the
        // resting place.
        EXPECT_NEAR(bodyOf(*k).anchoredPosition().y, 3.8f, 1e-3) << "3.8 above where it was";
        EXPECT_NEAR(groupOf(*k).alpha, 1, 1e-6);
    }
    // With waits at 60 frames: two frames before each child.
    for (GameObject* k : kids) k->setActive(false);
    anim.listFrameUpdate = true;
    anim.is60FrameState = true;
    anim.StartPlayListAni();
    // Frames 1 and 2 are the wait, the first child shows in frame 3, and the second follows two
    // frames later in frame 5.
    step(2);
    EXPECT_FALSE(kids[0]->activeSelf());
    step();
    EXPECT_TRUE(kids[0]->activeSelf());
    EXPECT_FALSE(kids[1]->activeSelf());
    step(2);
    EXPECT_TRUE(kids[1]->activeSelf());
    // Destroyed mid-way: its routine goes, the runner's other work stays.
    bool other = false;
    // The flag is passed as a parameter and not captured. The lambda is a temporary that is gone
    // before the coroutine runs, so a capture would dangle, while the reference parameter is kept
    // in the coroutine's frame.
    runner->EnqueueWork([](bool& flag) -> ZqWork {
        flag = true;
        co_return;
    }(other));
    // The reference anim is dead from here on. What is left to check is the children and the
    // runner.
    destroyImmediate(anim);
    step(2);
    EXPECT_FALSE(kids[3]->activeSelf());
    EXPECT_TRUE(other);
}

TEST_F(ItemAnimations, PlayMoveAniTwiceFliesFromTheStartBothTimes) {
    auto& seqHost = GameObject::create("seq");
    // Put in place before the component under test plays its sequences.
    seqHost.addComponent<ZqSequenceMgr>();
    auto& icon = rect("icon", &canvas->transform(), {50, 50}, {0.5f, 0.5f}, {0.5f, 0.5f});
    auto& cg = icon.gameObject().addComponent<CanvasGroup>();
    auto& goal = rect("goal", &canvas->transform(), {50, 50}, {0.5f, 0.5f}, {0.5f, 0.5f});
    goal.setAnchoredPosition({300, 400});
    auto& ani = icon.gameObject().addComponent<ZqLivenessAni>();
    step();
    // World position, because the icon's return to its start is compared in the same space as the
    // goal.
    Vector3 start = UiPose::position(icon.transform());
    ani.playMoveAni();
    step(5);
    EXPECT_EQ(icon.anchoredPosition(), (Vector2{0, 0})) << "no target: nothing moves";
    ani.target = &goal.gameObject();
    ani.playMoveAni();
    step(18); // 0.3 s
    Vector3 mid = UiPose::position(icon.transform());
    EXPECT_GT(mid.x, start.x + 1);
    // Called in mid-flight, this must put position and scale back at once. Otherwise the second
    // flight would begin from wherever the first had got to.
    ani.playMoveAni();
    EXPECT_NEAR(UiPose::position(icon.transform()).x, start.x, 1e-3) << "back at its remembered start";
    EXPECT_NEAR(icon.transform().localScale().x, 1, 1e-6);
    step(33); // 0.55 s into the second run
    Vector3 at = UiPose::position(icon.transform());
    Vector3 goalAt = UiPose::position(goal.transform());
    EXPECT_NEAR(at.x, goalAt.x, 1e-2);
    EXPECT_NEAR(at.y, goalAt.y, 1e-2);
    EXPECT_NEAR(icon.transform().localScale().x, 0, 1e-4);
    // The icon has arrived and shrunk to nothing but is not hidden yet: hiding is a separate,
    // later step.
    EXPECT_EQ(cg.alpha, 1);
    // 18 + 33 + 12 = 63 frames since the first call but 45, or 0.75 s, since the second. The
    // hiding seen here thus belongs to the first run, whose last step outlives the restart.
    step(12); // 1.05 s after the first run: its last step hides the icon
    EXPECT_EQ(cg.alpha, 0);
    // Called by hand, so the icon stays alive and can still be watched.
    ani.OnDestroy();
    cg.alpha = 1;
    // Brings the second run to 85 frames, about 1.42 s, well past the time at which its own last
    // step would have hidden the icon.
    step(40);
    EXPECT_EQ(cg.alpha, 1) << "the clean-up cleared the second run's last step";
}

} // namespace
} // namespace zq
