/*
 * Checks a list that reuses its cell objects, from the first fill to its destruction. Init() leads
 * to one slot per cell, laid out over several frames or in one go, and objects are bound just to
 * slots in view; scrolling and refilling return objects to a pool and take them out again. The
 * tests step frames or move the content and call ScrollRectListener(), then compare bound slots,
 * recorded callbacks and object counts. With rows of 100 in a view of 1000, rows 0 to 10 are in
 * view at the top, because touching the edge counts.
 */
#include "platform/base/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_pose.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_draggable_item.h"
#include "ui/zq_ui_event_trigger.h"

#include <algorithm>

namespace zq {
namespace {

using namespace widgettest;
using Dir = ZqLoopScrollView::Direction;
using Anim = ZqLoopScrollView::ItemAnimType;

// binds records the indices passed to the item callback and, through clock, the frame of each
// call.
struct LoopList : WidgetWorld {
    Binds binds;
    void SetUp() override {
        WidgetWorld::SetUp();
        binds.clock = &frames;
    }
    // Runs frames until the fill is done (at most n).
    void fill(ZqLoopScrollView& list, int n = 400) {
        // No frame is run if the list already reports its fill as shown, so the tests that refill
        // a list step frames themselves. A fill that does not end within n frames is left for the
        // checks after it to catch.
        for (int i = 0; i < n && !list.hasShowList(); ++i) step();
    }
};

TEST_F(LoopList, ACountOfZeroTakesTheViewportAndHidesBothArrows) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    auto& first = rect("first", &p.view->transform(), {10, 10});
    auto& end = rect("end", &p.view->transform(), {10, 10});
    p.list->firstArrow = &first.transform();
    p.list->endArrow = &end.transform();
    int finished = 0, inits = 0;
    p.list->SetOnFinishUpdateAction(ZqLoopScrollView::Action::from([&] { ++finished; }));
    p.list->SetOnFinishInitAction(ZqLoopScrollView::Action::from([&] { ++inits; }));
    // The init action has run by the time Init() returns, while the finish action needs frames
    // even for an empty list.
    p.list->Init(0, binds.callback());
    EXPECT_EQ(inits, 1);
    fill(*p.list);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(p.content->rect().height, 1000, 1e-3) << "the content takes the viewport's length";
    EXPECT_TRUE(p.list->slots().empty());
    EXPECT_TRUE(binds.indices.empty());
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(end.gameObject().activeSelf());
    EXPECT_FALSE(p.item->gameObject().activeSelf()) << "the template stays hidden";
    EXPECT_EQ(p.list->maxCellCount(), 0);
}

TEST_F(LoopList, AVerticalGridOfSevenInThreeColumns) {
    struct Case {
        Vector2 cell;
        float spacingY;
        float height; // of the content
    };
    // Seven cells in three columns make three lines. A line counts its cell and its spacing, the
    // last line too: 3 * (400 + 10) = 1230. In the second case 3 * (40 + 10) = 150 is shorter than
    // the view, so the content is raised to 500 while contentLength() still says 150.
    const Case cases[] = {{{100, 400}, 10, 3 * 410.0f}, {{100, 40}, 10, 500}};
    for (const Case& c : cases) {
        ListParts p = makeList(*canvas, "Grid", {400, 500}, c.cell);
        p.list->rowOrColumn = 3;
        p.list->spacingX = 5;
        p.list->spacingY = c.spacingY;
        p.list->listFrameUpdate = false;
        p.list->Init(7, binds.callback());
        fill(*p.list);
        // There is a slot for each cell, whether it is in view or not.
        ASSERT_EQ(p.list->slots().size(), 7u);
        for (int i = 0; i < 7; ++i) {
            int line = i / 3, place = i % 3;
            Vector2 want{place * c.cell.x + place * 5.0f, -(line * c.cell.y + line * c.spacingY)};
            EXPECT_EQ(p.list->slots()[static_cast<std::size_t>(i)]->pos, want) << "slot " << i;
        }
        EXPECT_NEAR(p.content->rect().height, c.height, 1e-3);
        EXPECT_NEAR(p.list->contentLength(), 3 * (c.cell.y + c.spacingY), 1e-3) << "unclamped";
        destroyImmediate(p.view->gameObject());
    }
}

TEST_F(LoopList, AHorizontalListKeepsItsHeight) {
    ListParts p = makeList(*canvas, "Row", {1000, 300}, {100, 300}, Dir::Horizontal);
    // The height is set by hand, so the check below can tell that the fill changes the width
    // alone: 25 * 100 = 2500.
    p.content->setSizeDelta({0, 300});
    p.list->listFrameUpdate = false;
    p.list->Init(25, binds.callback());
    fill(*p.list);
    EXPECT_NEAR(p.content->rect().width, 2500, 1e-3);
    EXPECT_NEAR(p.content->rect().height, 300, 1e-3);
    EXPECT_TRUE(p.scroll->horizontal);
    EXPECT_FALSE(p.scroll->vertical);
    EXPECT_EQ(boundSlots(*p.list), range(0, 10)) << "x from 0 to 1000 is in view";
    EXPECT_EQ(p.list->slots()[3]->pos, (Vector2{300, 0}));
    // Scrolled 350 units to the left: x from -100 to 1000 is in view.
    p.content->setAnchoredPosition({-350, p.content->anchoredPosition().y});
    std::int64_t before = p.list->slotsVisited();
    p.list->ScrollRectListener();
    // A cell is in view while its left edge is between -100 and 1000. Cell 3 is at 300 - 350 = -50
    // and cell 13 at 950, while cell 2 at -150 is out.
    EXPECT_EQ(boundSlots(*p.list), range(3, 13));
    EXPECT_LT(p.list->slotsVisited() - before, 20);
    // There is no index 30 among 25 cells; the offset is held at 2500 - 1000 = 1500, and on this
    // axis it is negative.
    p.list->JumpToIndex(30, 0);
    EXPECT_NEAR(p.content->anchoredPosition().x, -1500, 1e-3) << "past the end: the end";
}

// Frames between the binds of a frame-by-frame fill: the pacing table, at
// target frame rates 30 and 60.
TEST_F(LoopList, PacingOfTheFirstFill) {
    struct Case {
        int frameRate;
        Anim anim;
        int gap;
    };
    // At 30 frames a second a bounce fade leaves one frame from bind to bind, a plain fade and a
    // slide two. At 60 the bounce fade takes two and a list without animation four.
    const Case cases[] = {{30, Anim::BounceFadeIn, 1}, {60, Anim::BounceFadeIn, 2}, {30, Anim::FadeIn, 2},
                          {60, Anim::None, 4},         {30, Anim::UnilateralSliding, 2}};
    for (const Case& c : cases) {
        engine->application().targetFrameRate = c.frameRate;
        binds = Binds{};
        // The fresh Binds above has lost its clock, so it is attached again; the gaps are worked
        // out from the frames it records.
        binds.clock = &frames;
        ListParts p = makeList(*canvas, "Paced", {400, 350}, {400, 100});
        p.list->playItemAni = c.anim;
        p.list->Init(100, binds.callback());
        fill(*p.list);
        // Rows 0 to 3 start within the 350 units of the view, which leaves three gaps to measure.
        ASSERT_EQ(binds.indices, range(0, 3)) << c.frameRate;
        for (std::size_t i = 1; i < binds.at.size(); ++i)
            EXPECT_EQ(binds.at[i] - binds.at[i - 1], c.gap) << c.frameRate << " fps, bind " << i;
        EXPECT_EQ(p.list->is60FrameState(), c.frameRate != 30);
        EXPECT_FALSE(p.list->listFrameUpdate) << "off after the first fill";
        destroyImmediate(p.view->gameObject());
    }
}

TEST_F(LoopList, RefillsToMoreAndFewerReuseTheSlotsAndObjects) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->Init(5, binds.callback());
    fill(*p.list);
    ASSERT_EQ(boundSlots(*p.list), range(0, 4));
    // Slot and object are remembered separately, because a refill could keep the one and replace
    // the other.
    auto firstSlot = p.list->slots()[0];
    GameObject* firstObj = firstSlot->info->obj.get();
    const std::int64_t made = p.list->cellsCreated();
    int finished = 0;
    p.list->SetOnFinishUpdateAction(ZqLoopScrollView::Action::from([&] { ++finished; }));
    binds.indices.clear();
    p.list->Init(20, binds.callback());
    step();
    EXPECT_EQ(finished, 1) << "a refill runs in one step";
    EXPECT_EQ(binds.indices, range(0, 10));
    EXPECT_EQ(p.list->slots()[0], firstSlot) << "the slot object is the old one";
    EXPECT_EQ(p.list->slots()[0]->info->obj.get(), firstObj);
    // Eleven rows are in view and five objects exist already, so six are made. The content's
    // children are then the eleven cells and the template.
    EXPECT_EQ(p.list->cellsCreated(), made + 6);
    EXPECT_EQ(p.content->transform().childCount(), 12u);

    binds.indices.clear();
    p.list->Init(3, binds.callback());
    step();
    EXPECT_EQ(binds.indices, range(0, 2));
    EXPECT_EQ(boundSlots(*p.list), range(0, 2));
    // Of eleven objects three stay bound. The other eight are hidden and kept as children of the
    // content, not destroyed.
    EXPECT_EQ(p.list->poolCount(), 9u) << "the template and the eight dropped objects";
    int shown = 0;
    for (std::size_t i = 0; i < p.content->transform().childCount(); ++i)
        shown += p.content->transform().getChild(i).gameObject().activeSelf();
    EXPECT_EQ(shown, 3);
    // Refilled again: the pooled objects come back, the last returned first.
    binds.indices.clear();
    p.list->Init(6, binds.callback());
    step();
    EXPECT_EQ(p.list->cellsCreated(), made + 6) << "no new copies";
    EXPECT_EQ(boundSlots(*p.list), range(0, 5));
    // The object for slot 5 comes out of the pool, so it has to be shown again and renamed to its
    // new index.
    EXPECT_TRUE(p.list->slots()[5]->info->obj->activeSelf());
    EXPECT_EQ(p.list->slots()[5]->info->obj->name(), "5");
}

TEST_F(LoopList, AScrollDuringTheFirstFillBindsOnlySlotsLaidOut) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    engine->application().targetFrameRate = 30;
    p.list->Init(50, binds.callback());
    step(4); // slots 0..2 laid out and bound
    ASSERT_EQ(binds.indices, range(0, 2));
    // At an offset of 150 rows 1 to 11 belong in view, as row 0 ends at 100. Slots from 3 on are
    // not laid out yet, so the scroll check must leave them alone; the fill binds them when it
    // gets there.
    p.content->setAnchoredPosition({p.content->anchoredPosition().x, 150});
    p.list->ScrollRectListener();
    EXPECT_EQ(boundSlots(*p.list), range(1, 2)) << "slot 0 went out, nothing past the laid-out slots came in";
    fill(*p.list);
    EXPECT_EQ(boundSlots(*p.list), range(1, 11));
    EXPECT_TRUE(p.list->hasShowList());
}

TEST_F(LoopList, JumpsPastTheEndAndBeforeTheFirstFill) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.content->setSizeDelta({p.content->sizeDelta().x, 3000});
    p.list->Init(40, binds.callback());
    // Before the fill sized the content: Init's measure (3000) holds.
    p.list->JumpToIndex(25, 0);
    EXPECT_NEAR(p.content->anchoredPosition().y, 2000, 1e-3) << "3000 - 1000: the end of the measured content";
    EXPECT_EQ(p.scroll->stopMovementCalls(), 1);
    // This gives the row's own place, 25 * 100, without the limit at the content's end that
    // JumpToIndex() applies.
    EXPECT_EQ(p.list->GetJumpToIndexPosition(25), (Vector2{0, 2500}));
    p.content->setAnchoredPosition({p.content->anchoredPosition().x, 0});
    fill(*p.list);
    // A duration of 0 moves the content before the call returns, so no step is needed before the
    // check.
    p.list->JumpToIndex(5, 0);
    EXPECT_NEAR(p.content->anchoredPosition().y, 500, 1e-3);
    // The filled content is 40 * 100 = 4000 long, so row 39 at 3900 is held at 4000 - 1000 = 3000.
    // Row 29 ends exactly there and still counts as in view.
    p.list->JumpToIndex(39, 0);
    EXPECT_NEAR(p.content->anchoredPosition().y, 3000, 1e-3) << "past the end: the end";
    step();
    EXPECT_EQ(boundSlots(*p.list), range(29, 39)) << "the scroll view's late update ran the check";
    // A tweened jump; a second one kills the first.
    p.list->JumpToIndex(10, 0.5f);
    step(15);
    float mid = p.content->anchoredPosition().y;
    EXPECT_LT(mid, 3000);
    EXPECT_GT(mid, 1000);
    // Were the first tween still running, it would pull the content towards 1000 while this one
    // goes to 0.
    p.list->JumpToIndex(0, 0.25f);
    step(30);
    EXPECT_NEAR(p.content->anchoredPosition().y, 0, 1e-3);
    step();
    EXPECT_EQ(boundSlots(*p.list), range(0, 10));
}

TEST_F(LoopList, ArrowsFollowTheScrollPosition) {
    struct Case {
        float normalized;
        int count;
        bool first, end;
    };
    // Content lengths 2000 (extent 1000) and 1009 (extent 9: too short for arrows).
    const Case cases[] = {{0.95f, 20, false, true}, {0.05f, 20, true, false}, {0.5f, 20, true, true},
                          {0.5f, 0, false, false}};
    for (const Case& c : cases) {
        ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
        // A count of 0 in the table marks the short list. It is filled with 10 rows of 100 + 0.9
        // each, 1009 in all.
        if (c.count == 0) p.list->spacingY = 0.9f;
        auto& first = rect("first", &p.view->transform(), {10, 10});
        auto& end = rect("end", &p.view->transform(), {10, 10});
        p.list->firstArrow = &first.transform();
        p.list->endArrow = &end.transform();
        p.list->listFrameUpdate = false;
        p.list->Init(c.count == 0 ? 10 : c.count, binds.callback());
        fill(*p.list);
        float extent = p.list->contentLength() - 1000;
        // A normalized position of 1 is the top, so 0.95 is an offset of 0.05 * 1000 = 50 and 0.05
        // is one of 950. Both already count as being at an end, although the content could still
        // move by 50.
        p.content->setAnchoredPosition({p.content->anchoredPosition().x, (1 - c.normalized) * std::max(extent, 0.0f)});
        p.list->OnDragListener();
        EXPECT_EQ(first.gameObject().activeSelf(), c.first) << c.normalized << " extent " << extent;
        EXPECT_EQ(end.gameObject().activeSelf(), c.end) << c.normalized << " extent " << extent;
        destroyImmediate(p.view->gameObject());
    }
}

TEST_F(LoopList, DraggingAnItemScrollsAndAClickEndingADragIsNoClick) {
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    std::vector<int> clicks;
    p.list->Init(100, binds.callback(),
                 ZqLoopScrollView::OnItemClickDelegate::from([&](ZqCellInfoPtr i) { clicks.push_back(i->index); }));
    fill(*p.list);
    // The pointer works in screen space, so the aim is taken from the bound object of row 2 and
    // not from the slot's position.
    Rect r = p.list->slots()[2]->info->transCell->screenRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    es.Click(centre);
    EXPECT_EQ(clicks, std::vector<int>{2});
    es.Drag(centre, centre + Vector2{0, 300}, 3);
    EXPECT_NEAR(p.content->anchoredPosition().y, 300, 1e-3) << "the item passed its drags to the scroll view";
    // At an offset of 300 row 2 ends right on the upper edge and row 13 starts right on the lower
    // one, so both are bound.
    EXPECT_EQ(boundSlots(*p.list), range(2, 13));
    EXPECT_EQ(clicks.size(), 1u) << "the event system sends no click after a drag";
    // A toolkit that does send the click at the end of a drag: it is not one.
    auto& trigger = *p.list->slots()[5]->info->obj->transform().getChild(0).gameObject().getComponent<ZqUIEventTrigger>();
    // The trigger sits on the item's first child and is called directly, past the event system
    // that holds back a click after a drag.
    PointerEventData drag;
    drag.dragging = true;
    trigger.OnPointerClick(drag);
    EXPECT_EQ(clicks.size(), 1u);
    PointerEventData tap;
    trigger.OnPointerClick(tap);
    EXPECT_EQ(clicks, (std::vector<int>{2, 5}));
}

// A control inside an item (its own trigger takes the drags) passes them on
// to the list's scroll view through ZqDraggableItem.
TEST_F(LoopList, ADraggableControlInsideAnItemScrollsTheList) {
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    // The control goes into the template before Init(), so the copies made from it carry one too.
    // Its image gives the pointer something to hit.
    auto& btn = rect("btn", &p.item->transform().getChild(0), {400, 100});
    btn.gameObject().addComponent<Image>();
    btn.gameObject().addComponent<ZqDraggableItem>();
    p.list->listFrameUpdate = false;
    p.list->Init(50, binds.callback());
    fill(*p.list);
    GameObject& control = p.list->slots()[3]->info->obj->transform().find("body/btn")->gameObject();
    // Nothing in the test hands over the scroll view; the component in the copy has to find the
    // one it sits in.
    EXPECT_EQ(control.getComponent<ZqDraggableItem>()->scrollRect(), p.scroll);
    Rect r = control.getComponent<RectTransform>()->screenRect();
    Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    es.Drag(at, at + Vector2{0, 200}, 4);
    EXPECT_NEAR(p.content->anchoredPosition().y, 200, 1e-3);
    EXPECT_EQ(boundSlots(*p.list), range(1, 12));
}

TEST_F(LoopList, MoveItemOnTheLastItemOfARunOnlyCallsBackAgain) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    p.list->Init(30, binds.callback());
    fill(*p.list);
    // Row 10 is the last bound one, so nothing behind it can move up: the object stays where it is
    // and its callback runs once more.
    GameObject* tenth = p.list->slots()[10]->info->obj.get();
    binds.indices.clear();
    p.list->MoveItem(10);
    EXPECT_EQ(binds.indices, std::vector<int>{10});
    EXPECT_EQ(p.list->slots()[10]->info->obj.get(), tenth);
    // From the middle: 4 goes to 10, 5..10 move up one.
    GameObject* fourth = p.list->slots()[4]->info->obj.get();
    GameObject* fifth = p.list->slots()[5]->info->obj.get();
    binds.indices.clear();
    // The seven objects in slots 4 to 10 change places, none is made or returned, and their
    // callbacks run in slot order because the indices they show have changed.
    p.list->MoveItem(4);
    EXPECT_EQ(binds.indices, range(4, 10));
    EXPECT_EQ(p.list->slots()[10]->info->obj.get(), fourth);
    EXPECT_EQ(fourth->name(), "10");
    EXPECT_EQ(p.list->slots()[4]->info->obj.get(), fifth);
    // Being in slot 4 includes standing there: 4 * 100 down from the top.
    EXPECT_NEAR(UiPose::localPosition(fifth->transform()).y, -400, 1e-3);
    // Outside the slots or on an unbound slot: nothing.
    binds.indices.clear();
    // Slot 25 exists among the 30 but has no object bound, while -1 and 400 lie outside the slots.
    p.list->MoveItem(25);
    p.list->MoveItem(-1);
    p.list->MoveItem(400);
    EXPECT_TRUE(binds.indices.empty());
}

TEST_F(LoopList, MovesOnAHorizontalListAreRefused) {
    LogCapture log;
    ListParts p = makeList(*canvas, "Row", {1000, 300}, {100, 300}, Dir::Horizontal);
    p.list->listFrameUpdate = false;
    p.list->Init(5, binds.callback());
    fill(*p.list);
    binds.indices.clear();
    // Each of the three calls turns back with an error in the log before it binds anything or
    // takes the lock.
    p.list->MoveItem(1);
    p.list->MoveItemAction(1);
    p.list->ScaleItemAction(1);
    EXPECT_TRUE(binds.indices.empty());
    EXPECT_EQ(p.list->moveActionFlag(), 0u) << "the lock is not taken";
    int errors = 0;
    for (auto& e : log.entries())
        if (e.level == LogLevel::Error && e.text == "ZqLoopScrollView 暂不支持水平的!") ++errors;
    EXPECT_EQ(errors, 3);
}

TEST_F(LoopList, TwoListsFillAtOnceAndADestroyedOneCancelsOnlyItsOwn) {
    ListParts a = makeList(*canvas, "A", {400, 300}, {400, 100});
    ListParts b = makeList(*canvas, "B", {400, 300}, {400, 100});
    Binds ba, bb;
    // Fills take turns in the order in which the lists asked for them. All of a's rows are bound
    // before b gets its first.
    a.list->Init(10, ba.callback());
    b.list->Init(10, bb.callback());
    fill(*a.list);
    EXPECT_EQ(ba.indices, range(0, 3));
    EXPECT_TRUE(bb.indices.empty()) << "queued behind the first";
    ListParts c = makeList(*canvas, "C", {400, 300}, {400, 100});
    Binds bc;
    c.list->Init(10, bc.callback());
    // b is next in line and c waits behind it. Destroying b at this point must take out b's work
    // alone, or c would not be filled.
    step(3);
    destroyImmediate(b.view->gameObject());
    fill(*c.list);
    EXPECT_EQ(bc.indices, range(0, 3)) << "the other list's fill goes on";
    // Three steps are too few for b to reach its four rows, so it was destroyed before its fill
    // was done.
    EXPECT_LE(bb.indices.size(), 2u);
}

TEST_F(LoopList, InitFromACallbackDropsTheFirstFillAndStartsOver) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    bool again = true;
    std::vector<int> seen;
    ZqLoopScrollView* list = p.list;
    // Declared first and assigned after, because the lambda hands cb itself to Init() and captures
    // it by reference. The flag again lets that happen once; without it index 2 would start the
    // list over without end.
    ZqLoopScrollView::OnItemChangeDelegate cb;
    cb = ZqLoopScrollView::OnItemChangeDelegate::from([&](ZqCellInfoPtr info) {
        seen.push_back(info->index);
        if (info->index == 2 && again) {
            again = false;
            list->Init(4, cb);
        }
    });
    p.list->Init(30, cb);
    fill(*p.list);
    // The first fill ends at index 2 instead of going on through its 30 rows, and the new one
    // begins at 0. A fill that kept running would show up as extra indices.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2, 3}));
    EXPECT_EQ(boundSlots(*p.list), range(0, 3));
    EXPECT_EQ(p.list->maxCellCount(), 4);
    // The objects bound by the dropped fill have been put to use in the new one, so none is left
    // over.
    EXPECT_EQ(p.list->poolCount(), 1u) << "only the template is left in the pool";
}

TEST_F(LoopList, ACallbackErrorIsLoggedWithItsIndexAndTheFillGoesOn) {
    LogCapture log;
    ListParts p = makeList(*canvas, "List", {400, 300}, {400, 100});
    p.list->listFrameUpdate = false;
    std::vector<int> seen;
    p.list->Init(6, ZqLoopScrollView::OnItemChangeDelegate::from([&](ZqCellInfoPtr info) {
                     // Recorded before the throw, so index 1 counts as seen. Rows 2 and 3 show
                     // that the error does not stop the fill.
                     seen.push_back(info->index);
                     if (info->index == 1) throw std::runtime_error("no row 1");
                 }));
    fill(*p.list);
    EXPECT_EQ(seen, range(0, 3));
    bool found = false;
    for (auto& e : log.entries())
        found |= e.text == "ZqLoopScrollView: the item callback failed for index 1: no row 1";
    EXPECT_TRUE(found);
}

TEST_F(LoopList, TheLockAfterClearMoveItemAction) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    p.list->Init(30, binds.callback());
    fill(*p.list);
    p.list->MoveItemAction(3);
    p.list->MoveItemAction(6);
    // The lock is a count of running actions, so two moves give 2. Scrolling comes back when the
    // count is at 0 again.
    EXPECT_EQ(p.list->moveActionFlag(), 2u);
    EXPECT_FALSE(p.scroll->enabled()) << "no scrolling while items move";
    p.list->clearMoveItemAction();
    EXPECT_TRUE(p.scroll->enabled());
    // The two moves were cut short, and in these frames their own releases can still arrive. The
    // count must stay at 0, or the next action's lock would start from a wrong number.
    step(60);
    EXPECT_EQ(p.list->moveActionFlag(), 0u) << "late releases at 0 change nothing";
    EXPECT_TRUE(p.scroll->enabled()) << "scrolling stays on";
    // A new action locks and releases as usual after the clearing.
    p.list->ScaleItemAction(2);
    EXPECT_FALSE(p.scroll->enabled());
    step(60);
    EXPECT_TRUE(p.scroll->enabled());
}

TEST_F(LoopList, RowOrColumnBelowOneCountsAsOneWithOneWarning) {
    LogCapture log;
    ListParts p = makeList(*canvas, "List", {400, 300}, {400, 100});
    p.list->rowOrColumn = 0;
    p.list->listFrameUpdate = false;
    p.list->Init(5, binds.callback());
    fill(*p.list);
    // Slot 2 stands on the third line at x = 0, which is what a single column gives.
    EXPECT_EQ(p.list->slots()[2]->pos, (Vector2{0, -200}));
    int warnings = 0;
    for (auto& e : log.entries()) warnings += e.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
}

// After a second Init with another click callback, objects that stay bound
// through the refill report to the callback they were bound with; objects
// bound from then on report to the new one.
TEST_F(LoopList, ClicksGoToTheCallbackACellWasBoundWith) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    std::vector<std::string> clicks;
    // who is captured by value, since the parameter is gone by the time a click comes; clicks
    // lives as long as the test and is captured by reference.
    auto clickBy = [&](std::string who) {
        return ZqLoopScrollView::OnItemClickDelegate::from(
            [&clicks, who](const ZqCellInfoPtr& i) { clicks.push_back(who + std::to_string(i->index)); });
    };
    p.list->Init(30, binds.callback(), clickBy("a"));
    fill(*p.list);
    p.list->Init(30, binds.callback(), clickBy("b"));
    step();
    auto tap = [&](int slot) {
        PointerEventData e;
        p.list->slots()[slot]->info->obj->transform().getChild(0).gameObject().getComponent<ZqUIEventTrigger>()
            ->OnPointerClick(e);
    };
    tap(3);
    // Rows 0 to 10 stayed bound through the second Init() and keep callback a. At an offset of 300
    // rows 11 to 13 come into view and are bound with b, even where they reuse an object from rows
    // 0 and 1.
    p.content->setAnchoredPosition({p.content->anchoredPosition().x, 300});
    p.list->ScrollRectListener();
    ASSERT_EQ(boundSlots(*p.list), range(2, 13));
    tap(12);
    tap(4);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a3", "b12", "a4"}));
}

// An action whose slot a refill emptied meanwhile reorders nothing and only
// frees its lock; a destroyed list takes its actions and its scroll tween.
TEST_F(LoopList, ActionsOutlivedByARefillOrTheirList) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    p.list->Init(30, binds.callback());
    fill(*p.list);
    p.list->MoveItemAction(5);
    // A list of three has no slot 5, and the move of that row is still under way. The recorded
    // binds are cleared after the refill, so anything found later would come from the move.
    p.list->Init(3, binds.callback());
    step();
    binds.indices.clear();
    step(60);
    EXPECT_TRUE(binds.indices.empty()) << "no reorder of a dropped slot";
    EXPECT_EQ(p.list->moveActionFlag(), 0u);
    EXPECT_TRUE(p.scroll->enabled());
    EXPECT_EQ(boundSlots(*p.list), range(0, 2));

    p.list->Init(30, binds.callback());
    step();
    p.list->ScaleItemAction(2);
    p.list->JumpToIndex(20, 0.5f);
    ASSERT_GT(tweens->PlayingCount(), 0);
    // This destroys the component alone, so the content remains and can be watched. It is still at
    // 0, as no frame has run since the jump was started.
    destroyImmediate(*p.list);
    EXPECT_EQ(tweens->PlayingCount(), 0) << "the actions' and the jump's tweens went with the list";
    step(60);
    EXPECT_NEAR(p.content->anchoredPosition().y, 0, 1e-3) << "no jump after the list is gone";
}

// A pooled object destroyed by someone else is not handed out again; an
// item without a body gets no entry animation and is still bound.
TEST_F(LoopList, AGonePooledObjectIsDroppedAndABodilessItemIsBound) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    p.list->Init(30, binds.callback());
    fill(*p.list);
    // At 300 rows 0 and 1 go out and 11 to 13 come in. Back at 0, rows 0 and 1 are bound before 11
    // to 13 are let go, so their three objects end up in the pool.
    for (float y : {300.0f, 0.0f}) {
        p.content->setAnchoredPosition({p.content->anchoredPosition().x, y});
        p.list->ScrollRectListener();
    }
    ASSERT_EQ(p.list->poolCount(), 4u) << "the template and the three rows that went out";
    std::vector<GameObject*> pooled;
    // Child 0 is the template, which is hidden as well but must be kept. The objects are collected
    // before any is destroyed, because destroying one shifts the children being walked.
    for (std::size_t i = 1; i < p.content->transform().childCount(); ++i) {
        GameObject& c = p.content->transform().getChild(i).gameObject();
        if (!c.activeSelf()) pooled.push_back(&c);
    }
    ASSERT_EQ(pooled.size(), 3u);
    for (GameObject* g : pooled) destroyImmediate(*g);
    const std::int64_t made = p.list->cellsCreated();
    p.content->setAnchoredPosition({p.content->anchoredPosition().x, 300});
    p.list->ScrollRectListener();
    EXPECT_EQ(boundSlots(*p.list), range(2, 13));
    for (int i : boundSlots(*p.list)) EXPECT_TRUE(p.list->slots()[i]->info->obj) << i;
    EXPECT_EQ(p.list->cellsCreated() - made, 1) << "two rows went out first; the third is a new copy";

    ListParts bare = makeList(*canvas, "Bare", {400, 300}, {400, 100});
    // The first child is the body that the entry animation works on. It is taken from the template
    // before Init(), so the copies lack it too.
    destroyImmediate(bare.item->transform().getChild(0).gameObject());
    Binds b;
    bare.list->Init(5, b.callback());
    fill(*bare.list);
    EXPECT_EQ(boundSlots(*bare.list), range(0, 3));
    // Nothing is compared after these frames; they are there so that an animation started without
    // a body would have time to fail.
    step(30);
}

// The scroll check visits only the slots around the old and new visible
// ranges, and leaves exactly the slots in view bound, binding in index order.
TEST_F(LoopList, TheScrollCheckVisitsOnlyTheSlotsAroundTheView) {
    ListParts p = makeList(*canvas, "List", {400, 1000}, {400, 100});
    p.list->listFrameUpdate = false;
    p.list->Init(100000, binds.callback());
    fill(*p.list);
    // Small moves, a step back, the far end and jumps across the list. 9999000 is the last
    // possible offset, 100000 * 100 - 1000, and as whole numbers below 2^24 the offsets are exact
    // in a float.
    const float offsets[] = {40, 80, 5000, 4960, 9999000, 0, 123456};
    for (float y : offsets) {
        binds.indices.clear();
        std::int64_t before = p.list->slotsVisited();
        p.content->setAnchoredPosition({p.content->anchoredPosition().x, y});
        p.list->ScrollRectListener();
        // The limit holds even for the move from 9999000 to 0, with almost the whole list between
        // the old view and the new.
        EXPECT_LT(p.list->slotsVisited() - before, 40) << y;
        std::vector<int> want;
        // A row is in view if it ends at or after y and starts at or before y + 1000. For y = 5000
        // that is 49 to 60. At the far end the upper bound comes to 100000 and is cut to the last
        // index, 99999; near the top a negative lower bound becomes 0.
        int lo = static_cast<int>(std::ceil((y - 100) / 100)), hi = static_cast<int>(std::floor((y + 1000) / 100));
        for (int i = std::max(0, lo); i <= std::min(99999, hi); ++i) want.push_back(i);
        EXPECT_EQ(boundSlots(*p.list), want) << y;
        EXPECT_TRUE(std::is_sorted(binds.indices.begin(), binds.indices.end()));
        if (y == 80) {
            EXPECT_LE(p.list->cellsCreated(), 12) << "moving on: the rows in view and one at most";
        }
    }
    // Backwards, the lower rows are bound before the upper ones go back, as
    // the walk in index order does: a jump back needs up to a view of copies.
    EXPECT_LE(p.list->cellsCreated(), 24);
}

} // namespace
} // namespace zq
