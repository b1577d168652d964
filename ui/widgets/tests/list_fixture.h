/*
 * Sets up an engine, a tween manager, a coroutine runner and a canvas for widget tests, and gives
 * helpers that build lists and record their item callbacks. Time moves only when a test calls
 * step(), so results depend on frame counts and not on the real clock. The usual order is to build
 * objects with rect() or makeList(), start the widget, step, and then inspect its state. The
 * pointers handed out own nothing and must not be used after TearDown().
 */
#pragma once
#include "core/common/singleton_registry.h"
#include "core/scheduler/zq_coroutine_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/widgets/zq_loop_scroll_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq::widgettest {

// An engine at 60 frames a second with the step scheduler and the tweens,
// and a canvas to put lists on.
struct WidgetWorld : ::testing::Test {
    // The tween manager is built on this engine, so the engine has to be created before it and
    // destroyed after it.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TweenManager> tweens;
    RectTransform* canvas = nullptr;
    ZqCoroutineManager* runner = nullptr;
    // Frames stepped so far. Point Binds::clock here to record when callbacks came.
    int frames = 0;

    void SetUp() override {
        // Clears singletons left by an earlier test before new ones are made. TearDown() does the
        // same once the objects are gone.
        resetSingletons();
        engine = std::make_unique<Engine>();
        engine->application().targetFrameRate = 60;
        tweens = std::make_unique<TweenManager>(*engine);
        runner = &GameObject::create("main").addComponent<ZqCoroutineManager>();
        auto& c = GameObject::create("Canvas");
        canvas = &c.addComponent<RectTransform>();
        c.addComponent<Canvas>();
        c.addComponent<GraphicRaycaster>();
    }
    void TearDown() override {
        tweens.reset();
        engine.reset();
        resetSingletons();
    }
    // Runs n frames of dt seconds each. A dt of 0 runs a frame without time passing, and a large
    // dt lands on a chosen moment in one frame.
    void step(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            engine->step(dt);
            // Counted after the frame has run, so a callback during the very first step still
            // reads 0.
            ++frames;
        }
    }
    // Both anchors are set to the same point, which makes the size delta the actual size. The
    // default is the parent's top-left corner. To stretch an object, change its anchors
    // afterwards.
    static RectTransform& rect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchor = {0, 1},
                               Vector2 pivot = {0, 1}) {
        auto& g = GameObject::create(name, parent);
        auto& rt = g.addComponent<RectTransform>();
        rt.setAnchorMin(anchor);
        rt.setAnchorMax(anchor);
        rt.setPivot(pivot);
        rt.setSizeDelta(size);
        return rt;
    }
};

// A list of viewport size view with one template item of size cell, whose
// body (its first child) has an image, a canvas group and a label.
struct ListParts {
    ZqLoopScrollView* list = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* item = nullptr;
    RectTransform* view = nullptr;
};

// Builds the parts but does not start the list: the caller sets further options and then calls
// Init().
inline ListParts makeList(RectTransform& canvas, const std::string& name, Vector2 view, Vector2 cell,
                          ZqLoopScrollView::Direction direction = ZqLoopScrollView::Direction::Vertical) {
    ListParts p;
    p.view = &WidgetWorld::rect(name, &canvas.transform(), view, {0.5f, 0.5f}, {0.5f, 0.5f});
    p.scroll = &p.view->gameObject().addComponent<ScrollRect>();
    p.content = &WidgetWorld::rect("Content", &p.view->transform(), {view.x, 0});
    p.scroll->content = p.content;
    p.item = &WidgetWorld::rect("Item", &p.content->transform(), cell, {0.5f, 0.5f}, {0.5f, 0.5f});
    // The names and the nesting matter: Binds finds the label under "body/label", and the
    // animation tests take the item's first child as its body.
    auto& body = WidgetWorld::rect("body", &p.item->transform(), cell);
    body.gameObject().addComponent<Image>();
    body.gameObject().addComponent<CanvasGroup>();
    auto& label = WidgetWorld::rect("label", &body.transform(), cell);
    // The label covers the image, so it must not take the touches meant for the body.
    label.gameObject().addComponent<Text>().raycastTarget = false;
    p.list = &p.view->gameObject().addComponent<ZqLoopScrollView>();
    p.list->direction = direction;
    return p;
}

// The item callback's calls, as "index@frame".
struct Binds {
    // Parallel vectors: entry i of one belongs to entry i of the other. Clear both if the frames
    // matter to a test.
    std::vector<int> indices;
    std::vector<int> at;
    // Optional. While it is null, the recorded frame is 0.
    const int* clock = nullptr;
    // The delegate captures this object's address, so the recorder must stay in place for as long
    // as the list may call it.
    ZqLoopScrollView::OnItemChangeDelegate callback() {
        return ZqLoopScrollView::OnItemChangeDelegate::from([this](ZqCellInfoPtr info) {
            indices.push_back(info->index);
            at.push_back(clock ? *clock : 0);
            // Items without such a label are still recorded; just their text is skipped.
            if (auto* t = info->obj->transform().find("body/label"))
                t->gameObject().getComponent<Text>()->text = "Row " + std::to_string(info->index);
        });
    }
};

// Gives the indices of the slots that hold an item, in ascending order. Empty slots are left out,
// so gaps show in the result.
inline std::vector<int> boundSlots(const ZqLoopScrollView& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.slots().size(); ++i)
        if (list.slots()[i] && list.slots()[i]->info) out.push_back(static_cast<int>(i));
    return out;
}

// Both ends are included: range(2, 4) gives 2, 3, 4. It is empty when from is greater than to.
inline std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

} // namespace zq::widgettest
