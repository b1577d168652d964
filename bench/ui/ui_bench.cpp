// The UI's per-frame work for a large window, and the cost of a click that
// scripts dispatch to a script handler through the event system beside a
// plain script call of the same handler (the ratio, paired, is the figure).
#include "core/behavior/lua/behavior_lua.h"
#include "core/behavior/zq_lua_event.h"
#include "core/common/singleton_registry.h"
#include "core/lua/lua_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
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
            t.text = "Item " + std::to_string(i);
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
BENCHMARK(BM_WindowFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

// A click from the scripts (EventSystem:Click -> raycast -> Button ->
// ZqLuaEvent's listener -> the script handler) beside the scripts calling
// the same handler themselves; both loops run inside Lua.
void BM_LuaClickOverDirectCall(benchmark::State& state) {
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
        registerUikitLua(s);
        registerUiLua(s);
        registerBehaviorLua(s);
        GameObject::create("EventSystem").addComponent<EventSystem>();
        GameObject& w = GameObject::create("Window");
        w.addComponent<RectTransform>();
        w.addComponent<Canvas>();
        RectTransform& ok = uiNode("Ok", &w.transform());
        ok.sizeDelta = {300, 120};
        ok.gameObject().addComponent<Button>().targetGraphic =
            Ref<Graphic>(ok.gameObject().addComponent<Image>());
        engine.step(0.02f); // the host starts
        s.doString(R"(
            local win = { clicks = 0 }
            function win:OnOk(go) self.clicks = self.clicks + 1 end
            ZqLuaEvent.AddBtnClick(GameObject.Find('Window/Ok'), win.OnOk, win)
            local es = EventSystem.current
            local ok = GameObject.Find('Window/Ok')
            function benchClick(n) for i = 1, n do es:Click(540, 960) end end
            function benchCall(n) for i = 1, n do win.OnOk(win, ok) end end
            function benchClicks() return win.clicks end
        )");
        lua_State* L = s.L();
        auto run = [L](const char* fn) {
            lua_getglobal(L, fn);
            lua_pushinteger(L, 100);
            if (lua_pcall(L, 1, 0, 0) != 0) {
                std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
                lua_pop(L, 1);
            }
        };
        bench::runPaired(
            state, 10, [&] { run("benchClick"); }, [&] { run("benchCall"); });
        auto clicks = s.doString("return benchClicks()");
        if (clicks.empty() || clicks[0].asInteger() == 0)
            state.SkipWithError("no click reached the script handler");
        state.counters["per_click_ns"] = state.counters["ns"] / 100;
        destroyImmediate(w);
    }
    ZqLuaEvent::ClearBtnClick();
    resetSingletons();
}
BENCHMARK(BM_LuaClickOverDirectCall);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
