// A crowd frame: the manager's update and late passes over 10,000 bone-matrix
// animators (advance, culling, packing, the per-instance arrays, the recorded
// draw) and the render phase's culling, beside a plain loop that writes the
// same frames, matrices and four values into flat arrays. Also the draw count
// of 10,000 instances over three meshes, all visible and half culled.
#include "bench/common/paired.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "render/instancing/easy_instancing_animator_bm.h"
#include "render/instancing/renderer_manager.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// The replaced operators below pair malloc with free; GCC cannot see that
// through the inlined allocators and warns at every use.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Counts every allocation of the process, so that a steady frame can be shown to make none.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zq::bench {
namespace {

using namespace EasyGPUInstancing;

constexpr int kCrowd = 10000;
constexpr double kDt = 1.0 / 30;

std::shared_ptr<RendererAsset> soldier(const std::string& name) {
    auto a = std::make_shared<RendererAsset>();
    a->assetName = name;
    a->bakeType = BakeType::BoneMatrixAnimation;
    a->mesh = std::make_shared<Mesh>();
    a->mesh->name = name;
    a->material = std::make_shared<Material>(Shader::Named("EasyGPUInstancing/BoneMatrix"));
    a->boundingRadius = 0.5f;
    a->layerMask = 1;
    a->animationList.emplace();
    auto c = std::make_shared<InstancingAnimationClip>();
    c->name = "run";
    c->length = 1;
    c->totalFrame = 30;
    c->bonesCount = 20;
    c->isLoop = true;
    c->isDefault = true;
    a->animationList->push_back(c);
    return a;
}

// An engine with a main camera over a 100 × 100 grid of animators (a third
// of them per asset when three are given), started and culled once.
struct Crowd {
    LogCapture log;
    Engine engine;
    std::vector<std::shared_ptr<RendererAsset>> assets;
    std::vector<EasyInstancingAnimator_BM*> animators;
    explicit Crowd(int assetCount) {
        resetSingletons();
        GameObject& camGo = GameObject::create("Main");
        camGo.setTag("MainCamera");
        camGo.transform().setPosition({0, 0, -10});
        camGo.addComponent<Camera>().orthographicSize = 60;
        for (int k = 0; k < assetCount; ++k) assets.push_back(soldier("soldier_" + std::to_string(k)));
        for (int i = 0; i < kCrowd; ++i) {
            GameObject& go = GameObject::create("s");
            go.transform().setPosition({static_cast<float>(i % 100) * 0.6f - 30, static_cast<float>(i / 100) * 0.6f - 30, 0});
            auto& a = go.addComponent<EasyInstancingAnimator_BM>();
            a.rendererAsset = assets[static_cast<std::size_t>(i % assetCount)];
            animators.push_back(&a);
        }
        engine.step(kDt);
        engine.step(kDt);
    }
    ~Crowd() { resetSingletons(); }
    // The crowd's share of a frame, as the player loop would run it.
    void frame() {
        engine.time().beginFrame(kDt);
        RendererManager* m = RendererManager::TryInstance();
        m->update();
        m->lateUpdate();
        InstancedRendering::current().renderPhase();
    }
};

// What the plain loop keeps: the same values, written straight.
struct Flat {
    std::vector<float> timer = std::vector<float>(kCrowd, 0.f);
    std::vector<float> startIndex = std::vector<float>(kCrowd), nextStartIndex = std::vector<float>(kCrowd),
                       lerp = std::vector<float>(kCrowd);
    std::vector<Vector4> color = std::vector<Vector4>(kCrowd);
    std::vector<Matrix4x4> source = std::vector<Matrix4x4>(kCrowd), matrices = std::vector<Matrix4x4>(kCrowd);
    std::vector<int> frames = std::vector<int>(kCrowd);
    void frame() {
        const float dt = static_cast<float>(kDt);
        for (int i = 0; i < kCrowd; ++i) {
            float& t = timer[static_cast<std::size_t>(i)];
            t += dt;
            const int f = static_cast<int>(std::floor(std::fmod(t, 1.f) * 29));
            frames[static_cast<std::size_t>(i)] = f;
            matrices[static_cast<std::size_t>(i)] = source[static_cast<std::size_t>(i)];
            startIndex[static_cast<std::size_t>(i)] = static_cast<float>(f * 60);
            nextStartIndex[static_cast<std::size_t>(i)] = 0;
            lerp[static_cast<std::size_t>(i)] = 0;
            color[static_cast<std::size_t>(i)] = {1, 1, 1, 1};
        }
        benchmark::DoNotOptimize(matrices.data());
        benchmark::DoNotOptimize(color.data());
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    Crowd crowd(1);
    Flat flat;
    for (int i = 0; i < 3; ++i) crowd.frame();
    const long before = g_allocations.load();
    constexpr int kCounted = 10;
    for (int i = 0; i < kCounted; ++i) crowd.frame();
    const long made = g_allocations.load() - before;
    runPaired(state, 1, [&] { crowd.frame(); }, [&] { flat.frame(); });
    state.counters["allocations_per_frame"] = static_cast<double>(made) / kCounted;
    state.counters["draws"] = static_cast<double>(InstancedRendering::current().lastFrame().size());
    if (made != 0) state.SkipWithError("a steady crowd frame allocated");
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond)->Iterations(40);

// Draws per camera for 10,000 instances of three meshes: at least
// ceil(10,000 / 1023) = 10, against 10,000 draws of plain renderers.
void BM_ThreeMeshDraws(benchmark::State& state) {
    Crowd crowd(3);
    const bool halfCulled = state.range(0) != 0;
    if (halfCulled)
        for (int i = 0; i < kCrowd; i += 2) crowd.animators[static_cast<std::size_t>(i)]->transform().setPosition({1000, 0, 0});
    for (int i = 0; i < 3; ++i) crowd.frame();
    for (auto _ : state) crowd.frame();
    int drawn = 0;
    for (const auto& d : InstancedRendering::current().lastFrame()) drawn += d.count;
    state.counters["draws"] = static_cast<double>(InstancedRendering::current().drawsFor("Main").size());
    state.counters["floor"] = std::ceil(kCrowd / 1023.0);
    state.counters["plain_draws"] = kCrowd;
    state.counters["instances_drawn"] = drawn;
}
BENCHMARK(BM_ThreeMeshDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
} // namespace zq::bench

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
