// The UI's per-frame work for a large window (goals: 1.5 ms at 500 buttons,
// and at 2,000 no more than four times that), and a click that the scripts
// make through the event system over a window of 500 buttons, beside the
// same handler called from C++ through the same binding (the listener the
// click ends in): the figure is the time per scripted click (goal 3 us),
// with the ratio beside it.
#include "core/behavior/lua/behavior_lua.h"
#include "core/behavior/zq_lua_event.h"
#include "core/common/singleton_registry.h"
#include "core/lua/lua_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/lua/ui_lua.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <map>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace zq;

RectTransform& uiNode(const std::string& name, Transform* parent) {
    GameObject& g = GameObject::create(name, parent);
    return g.addComponent<RectTransform>();
}

// A window of `controls` buttons in a grid inside a panel, each an image with
// a label: the shape of a shop or a bag window.
struct Window {
    RectTransform* root = nullptr;
    std::vector<Graphic*> graphics;
    explicit Window(int controls) {
        GameObject& w = GameObject::create("Window");
        root = &w.addComponent<RectTransform>();
        w.addComponent<Canvas>();
        w.addComponent<GraphicRaycaster>();
        RectTransform& panel = uiNode("Panel", &w.transform());
        panel.stretchToParent();
        auto& grid = panel.gameObject().addComponent<LayoutGroup>();
        grid.axis = LayoutAxis::Grid;
        grid.cellSize = {40, 70};
        grid.gridSpacing = {4, 4};
        grid.paddingLeft = grid.paddingTop = 8;
        for (int i = 0; i < controls; ++i) {
            RectTransform& b = uiNode("btn_" + std::to_string(i), &panel.transform());
            auto& img = b.gameObject().addComponent<Image>();
            b.gameObject().addComponent<Button>().targetGraphic = Ref<Graphic>(img);
            RectTransform& l = uiNode("label", &b.transform());
            l.stretchToParent();
            auto& t = l.gameObject().addComponent<Text>();
            // The same length at every count, so that a larger window only has more of the same.
            char label[16];
            std::snprintf(label, sizeof label, "Item %04d", i);
            t.text = label;
            t.fontSize = 14;
            t.raycastTarget = false;
            graphics.push_back(&img);
            graphics.push_back(&t);
        }
    }
};

// One frame: the layout pass, every graphic's mesh, and ten raycasts over
// the window (a frame with a pointer moving across it).
void BM_WindowFrame(benchmark::State& state) {
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    Window w(static_cast<int>(state.range(0)));
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    std::size_t hits = 0, vertices = 0;
    // Each phase's share, per frame.
    using Clock = std::chrono::steady_clock;
    Clock::duration layout{}, meshes{}, rays{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        RebuildLayouts(*w.root);
        auto t1 = Clock::now();
        for (Graphic* g : w.graphics) {
            g->Rebuild();
            vertices += g->mesh().vertices.size();
        }
        auto t2 = Clock::now();
        for (int i = 0; i < 10; ++i) hits += es.RaycastAll({100.0f * i + 20, 1900.0f - 70.0f * i}).size();
        auto t3 = Clock::now();
        layout += t1 - t0;
        meshes += t2 - t1;
        rays += t3 - t2;
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(vertices);
    const double frames = static_cast<double>(state.iterations());
    auto us = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / frames;
    };
    state.counters["controls"] = static_cast<double>(state.range(0));
    state.counters["layout_us"] = us(layout);
    state.counters["meshes_us"] = us(meshes);
    state.counters["raycasts_us"] = us(rays);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A click from the scripts (EventSystem:Click -> raycast over the window's
// 500 buttons and the Ok button over them -> Button -> ZqLuaEvent's
// listener -> the script handler), 100 per call from a Lua loop, beside the
// Ok button's click event invoked from C++, which reaches the same script
// handler through the same binding.
void BM_LuaClickOverHandlerFromCpp(benchmark::State& state) {
    resetSingletons();
    ZqLuaEvent::ClearBtnClick();
    {
        Engine engine;
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        GameObject& main = GameObject::create("main");
        auto& host = main.addComponent<LuaManager>();
        lua::LuaState& s = *host.luaState;
        s.setFileLoader([](const std::string& n) -> std::optional<std::string> {
            if (n == "Main.lua") return std::string();
            return std::nullopt;
        });
        registerEngineLua(s);
        registerUikitLua(s);
        registerUiLua(s);
        registerBehaviorLua(s);
        GameObject::create("EventSystem").addComponent<EventSystem>();
        Window w(500);
        w.root->gameObject().setName("Window");
        RectTransform& ok = uiNode("Ok", &w.root->transform());
        ok.setSizeDelta({300, 120});
        Button& button = ok.gameObject().addComponent<Button>();
        button.targetGraphic = Ref<Graphic>(ok.gameObject().addComponent<Image>());
        engine.step(0.02f); // the host starts
        RebuildLayouts(*w.root);
        s.doString(R"(
            local win = { clicks = 0 }
            function win:OnOk(go) self.clicks = self.clicks + 1 end
            ZqLuaEvent.AddBtnClick(GameObject.Find('Window/Ok'), win.OnOk, win)
            local es = EventSystem.current
            function benchClick(n) for i = 1, n do es:Click(540, 960) end end
            function benchClicks() return win.clicks end
        )");
        lua_State* L = s.L();
        constexpr int kClicks = 100;
        bench::goalTimeAtMost(state, 3000);
        bench::runPaired(
            state, 1,
            [&] {
                lua_getglobal(L, "benchClick");
                lua_pushinteger(L, kClicks);
                if (lua_pcall(L, 1, 0, 0) != 0) {
                    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
                    lua_pop(L, 1);
                }
            },
            [&] {
                for (int i = 0; i < kClicks; ++i) button.onClick.Invoke();
            });
        for (const char* c : {"ns", "base_ns"}) state.counters[c] = state.counters[c] / kClicks;
        auto clicks = s.doString("return benchClicks()");
        // Both sides reach the handler: at least the scripted clicks were counted.
        const auto total = clicks.empty() ? 0 : clicks[0].asInteger();
        if (total < static_cast<std::int64_t>(state.iterations()) * kClicks)
            state.SkipWithError("the scripted clicks did not all reach the script handler");
        state.counters["per_click_ns"] = state.counters["ns"];
        destroyImmediate(w.root->gameObject());
    }
    ZqLuaEvent::ClearBtnClick();
    resetSingletons();
}
BENCHMARK(BM_LuaClickOverHandlerFromCpp);

// The paired ratios, then the window frame's figures against their goals.
class UiReporter : public bench::PairedReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        PairedReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_name.function_name != "BM_WindowFrame") continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const long n = std::stol(r.run_name.args);
            if (median || !frameUs_.count(n)) frameUs_[n] = r.GetAdjustedRealTime(); // in microseconds
        }
    }
    void Finalize() override {
        PairedReporter::Finalize();
        auto a = frameUs_.find(500), b = frameUs_.find(2000);
        if (a == frameUs_.end() || b == frameUs_.end() || a->second <= 0) return;
        std::printf("\nWindow frame: 500 buttons %.3f ms (goal <= 1.5 ms %s), 2000 buttons %.3f ms: "
                    "%.2fx (goal <= 4x %s)\n",
                    a->second / 1000, a->second <= 1500 ? "met" : "missed", b->second / 1000,
                    b->second / a->second, b->second <= 4 * a->second ? "met" : "missed");
    }

private:
    std::map<long, double> frameUs_;
};

} // namespace

int main(int argc, char** argv) {
    UiReporter reporter;
    return zq::bench::runWithDefaults(argc, argv, reporter);
}
