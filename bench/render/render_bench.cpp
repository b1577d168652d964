// The render stand-in's per-frame work: temporary render targets taken
// from and given back to the pool beside making and destroying them, and a
// frame of 2,000 renderers under three cameras beside a plain walk that
// culls the same renderers by the same masks (the ratios, paired, are the
// figures).
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_additional_camera_data.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace zq;

constexpr int kTemporaries = 20;

// What a frame of post-processing asks for: 20 targets of three sizes.
RenderTextureDescriptor description(int i) {
    static const RenderTextureDescriptor kinds[3] = {{540, 960, 0, RenderTextureFormat::Default},
                                                     {270, 480, 0, RenderTextureFormat::Default},
                                                     {1080, 1920, 24, RenderTextureFormat::ARGB32}};
    return kinds[i % 3];
}

void BM_TemporariesOverMakingThem(benchmark::State& state) {
    LogCapture log;
    Engine engine;
    auto& pool = TemporaryTexturePool::current();
    std::vector<std::shared_ptr<RenderTexture>> out(kTemporaries);
    auto pooled = [&] {
        for (int i = 0; i < kTemporaries; ++i) out[static_cast<std::size_t>(i)] = pool.get(description(i));
        for (auto& rt : out) pool.release(rt);
        pool.dropIdle();
    };
    auto made = [&] {
        for (int i = 0; i < kTemporaries; ++i)
            out[static_cast<std::size_t>(i)] = std::make_shared<RenderTexture>(description(i));
        for (auto& rt : out) rt.reset();
    };
    bench::runPaired(state, 100, pooled, made);
    if (pool.temporaryBalance() != 0 || pool.temporaryCreated() > kTemporaries)
        state.SkipWithError("the pool did not reuse its targets");
}
BENCHMARK(BM_TemporariesOverMakingThem);

void BM_FrameOverPlainWalk(benchmark::State& state) {
    LogCapture log;
    Engine engine;
    const int renderers = static_cast<int>(state.range(0));
    auto shader = Shader::Named("Lit");
    auto opaque = std::make_shared<Material>(shader);
    auto glass = std::make_shared<Material>(shader);
    glass->setRenderQueue(3000);
    std::vector<const Renderer*> all;
    for (int i = 0; i < renderers; ++i) {
        GameObject& go = GameObject::create("r" + std::to_string(i));
        go.setLayer(i % 10);
        auto& r = go.addComponent<MeshRenderer>();
        r.sharedMaterial = i % 7 == 0 ? glass : opaque;
        all.push_back(&r);
    }
    // A scene camera, the UI camera stacked on it, and a portrait camera.
    const int masks[3] = {~(1 << 5), 1 << 5, (1 << 8) | (1 << 9)};
    Camera* cams[3];
    for (int c = 0; c < 3; ++c) {
        GameObject& go = GameObject::create("cam" + std::to_string(c));
        auto& data = go.addComponent<UniversalAdditionalCameraData>();
        data.renderType = c == 1 ? CameraRenderType::Overlay : CameraRenderType::Base;
        cams[c] = &go.addComponent<Camera>();
        cams[c]->cullingMask = masks[c];
        cams[c]->depth = static_cast<float>(c);
    }
    cams[0]->additionalData()->cameraStack = {cams[1]};
    auto& pipeline = RenderPipeline::current();
    std::vector<const Renderer*> visible[3][2];
    auto frame = [&] { pipeline.renderFrame(); };
    // What a renderer loop does at the least: each camera's layers and the
    // opaque/transparent split of the same renderers.
    auto walk = [&] {
        for (int c = 0; c < 3; ++c) {
            const unsigned mask = static_cast<unsigned>(masks[c]);
            visible[c][0].clear();
            visible[c][1].clear();
            for (const Renderer* r : all) {
                if (!((mask >> (r->gameObject().layer() & 31)) & 1u)) continue;
                visible[c][r->drawnMaterial()->renderQueue() > 2500 ? 1 : 0].push_back(r);
            }
        }
        benchmark::DoNotOptimize(visible);
    };
    bench::runPaired(state, 10, frame, walk);
    const FrameRecord& f = pipeline.lastFrame();
    if (f.cameras.size() != 3) state.SkipWithError("the frame did not draw three cameras");
}
BENCHMARK(BM_FrameOverPlainWalk)->Arg(2000);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
