// A 200-glyph text rebuilt with its outline, gradient and italic modifiers
// beside the same text rebuilt plain (the ratio, paired, is the figure), and
// the allocations the three modifiers make once they have seen the mesh
// (modifier_allocs, expected 0).
//
// The counting operator new below takes its memory from malloc and its
// delete gives it back with free, which GCC cannot see is one pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/widgets/zq_text_gradient.h"
#include "ui/widgets/zq_text_italic.h"
#include "ui/widgets/zq_text_outline_ex.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocs{0};
} // namespace

// Counts the allocations made while gCounting is set; the rest of the
// program allocates as ever.
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zq;

Text& makeText(const std::string& name, Transform& parent) {
    GameObject& g = GameObject::create(name, &parent);
    auto& rt = g.addComponent<RectTransform>();
    rt.setSizeDelta({4000, 400});
    auto& t = g.addComponent<Text>();
    t.fontSize = 20;
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    for (int i = 0; i < 200; ++i) t.text += static_cast<char>('a' + i % 26);
    return t;
}

void BM_TextEffectsRebuild(benchmark::State& state) {
    Engine engine;
    GameObject& root = GameObject::create("Canvas");
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>();
    Text& plain = makeText("plain", root.transform());
    Text& fx = makeText("fx", root.transform());
    auto& outline = fx.gameObject().addComponent<ZqTextOutlineEx>();
    outline.OutlineWidth = 2;
    auto& gradient = fx.gameObject().addComponent<ZqTextGradient>();
    gradient.topColor = {1, 0.8f, 0, 1};
    auto& italic = fx.gameObject().addComponent<ZqTextItalic>();
    italic.italicOffset = 3;
    engine.step(0.016);
    fx.Rebuild();
    plain.Rebuild();
    if (fx.mesh().vertices.size() != 200u * 6u) state.SkipWithError("the effects did not run");

    bench::runPaired(
        state, 20, [&] { fx.Rebuild(); }, [&] { plain.Rebuild(); });

    // The modifiers alone, on a mesh they have seen.
    VertexHelper vh;
    const UIMesh base = plain.mesh();
    long allocs = 0;
    for (int round = 0; round < 50; ++round) {
        vh.mesh() = base;
        gAllocs = 0;
        gCounting = true;
        outline.ModifyMesh(vh);
        gradient.ModifyMesh(vh);
        italic.ModifyMesh(vh);
        gCounting = false;
        if (round > 0) allocs += gAllocs.load();
    }
    state.counters["modifier_allocs"] = static_cast<double>(allocs);
}
BENCHMARK(BM_TextEffectsRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
