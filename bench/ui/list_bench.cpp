// A frame of dragging a recycling list beside a layout-and-mesh pass of a
// plain list of the same visible cells (the ratio, paired, is the figure):
// what the list adds to drawing what is in view is its scroll check and the
// callbacks of the rows that come in, which must not grow with the row count.
#include "core/common/singleton_registry.h"
#include "core/scheduler/zq_coroutine_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/widgets/zq_loop_scroll_view.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace zq;

RectTransform& uiNode(const std::string& name, Transform* parent, Vector2 size, Vector2 anchor = {0, 1}) {
    GameObject& g = GameObject::create(name, parent);
    auto& rt = g.addComponent<RectTransform>();
    rt.setAnchorMin(anchor);
    rt.setAnchorMax(anchor);
    rt.setPivot({0, 1});
    rt.setSizeDelta(size);
    return rt;
}

// A row: a body (an image) with a label.
RectTransform& row(const std::string& name, Transform* parent) {
    RectTransform& item = uiNode(name, parent, {400, 100});
    RectTransform& body = uiNode("body", &item.transform(), {400, 100});
    body.gameObject().addComponent<Image>();
    RectTransform& label = uiNode("label", &body.transform(), {400, 100});
    auto& t = label.gameObject().addComponent<Text>();
    t.fontSize = 32;
    t.raycastTarget = false;
    t.text = "Row";
    return item;
}

// Layout, then the meshes of every graphic under the active children.
std::size_t layoutAndMeshes(RectTransform& root, Transform& content) {
    RebuildLayouts(root);
    std::size_t vertices = 0;
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        GameObject& item = content.getChild(i).gameObject();
        if (!item.activeSelf()) continue;
        for (Graphic* g : item.getComponentsInChildren<Graphic>()) {
            g->Rebuild();
            vertices += g->mesh().vertices.size();
        }
    }
    return vertices;
}

void BM_RecyclingListScroll(benchmark::State& state) {
    resetSingletons();
    const int rows = static_cast<int>(state.range(0));
    {
        Engine engine;
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        GameObject::create("main").addComponent<ZqCoroutineManager>();
        GameObject& canvasObj = GameObject::create("Canvas");
        auto& canvas = canvasObj.addComponent<RectTransform>();
        canvasObj.addComponent<Canvas>();

        // The recycling list: a 1,000-unit viewport of 100-unit rows.
        RectTransform& view = uiNode("List", &canvas.transform(), {400, 1000}, {0.5f, 0.5f});
        auto& scroll = view.gameObject().addComponent<ScrollRect>();
        scroll.movementType = MovementType::Unrestricted;
        RectTransform& content = uiNode("Content", &view.transform(), {400, 0});
        scroll.content = content;
        row("Item", &content.transform());
        auto& list = view.gameObject().addComponent<ZqLoopScrollView>();
        list.direction = ZqLoopScrollView::Direction::Vertical;
        list.listFrameUpdate = false;
        std::int64_t binds = 0;
        list.Init(rows, ZqLoopScrollView::OnItemChangeDelegate::from([&binds](ZqCellInfoPtr info) {
                      ++binds;
                      info->obj->transform().getChild(0).getChild(0).gameObject().getComponent<Text>()->text =
                          "Row " + std::to_string(info->index);
                  }));
        for (int i = 0; i < 3 && !list.hasShowList(); ++i) engine.step(1.0 / 60);
        if (!list.hasShowList()) {
            state.SkipWithError("the list did not fill");
            return;
        }
        const int visible = static_cast<int>(content.transform().childCount()) - 1;

        // The plain list: the same number of rows in a vertical layout group.
        RectTransform& plainView = uiNode("Plain", &canvas.transform(), {400, 1000}, {0.5f, 0.5f});
        RectTransform& plain = uiNode("Content", &plainView.transform(), {400, 100.0f * visible});
        plain.gameObject().addComponent<LayoutGroup>().axis = LayoutAxis::Vertical;
        for (int i = 0; i < visible; ++i) row("Row " + std::to_string(i), &plain.transform());

        // Dragging by 40 units a frame, down the list and back up.
        const float extent = 100.0f * static_cast<float>(rows) - 1000;
        float step = 40;
        std::size_t vertices = 0;
        const std::int64_t visitedBefore = list.slotsVisited();
        std::int64_t frames = 0, maxCells = 0;
        bench::runPaired(
            state, 20,
            [&] {
                float y = content.anchoredPosition().y;
                if (y + step > extent || y + step < 0) step = -step;
                PointerEventData drag;
                drag.delta = {0, step};
                scroll.OnDrag(drag);
                vertices += layoutAndMeshes(view, content.transform());
                ++frames;
                maxCells = std::max(maxCells, list.cellsCreated());
            },
            [&] { vertices += layoutAndMeshes(plainView, plain.transform()); });
        benchmark::DoNotOptimize(vertices);
        state.counters["rows"] = rows;
        state.counters["rows_in_view"] = visible;
        state.counters["cells_created"] = static_cast<double>(maxCells);
        state.counters["slots_visited_per_frame"] =
            frames ? static_cast<double>(list.slotsVisited() - visitedBefore) / static_cast<double>(frames) : 0;
        state.counters["binds_per_frame"] = frames ? static_cast<double>(binds) / static_cast<double>(frames) : 0;
    }
    resetSingletons();
}
BENCHMARK(BM_RecyclingListScroll)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
