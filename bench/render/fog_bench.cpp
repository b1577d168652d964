// The land fog's mask: ClearFog of 20 areas run to its end (each area
// painted twice by the mask kernel, over the frames the routine spans)
// beside a plain max loop over the same texels the same number of times
// (the ratio, paired, is the figure).
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "render/features/fog_of_war.h"
#include "ui/texture_library.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace zq;

constexpr int kAreas = 20;
constexpr int kSide = 256;

void BM_ClearFogOverPlainMaxLoop(benchmark::State& state) {
    LogCapture log;
    Engine engine;
    auto shader = std::make_shared<Shader>();
    shader->name = FogOfWar::Constants::ShaderName;
    shader->passes = {"Fog", "Paint", "Reset"};
    Shader::Register(shader);
    auto library = std::make_shared<TextureLibrary>();
    std::vector<int> ids;
    for (int a = 0; a < kAreas; ++a) {
        auto t = std::make_shared<Texture2D>();
        t->name = std::to_string(a);
        t->width = t->height = kSide;
        t->pixels.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
        // A band of rows each, so every area opens texels of its own.
        for (int y = a * kSide / kAreas; y < (a + 1) * kSide / kAreas; ++y)
            for (int x = 0; x < kSide; ++x) t->pixels[(static_cast<std::size_t>(y) * kSide + x) * 4] = 255;
        library->textures.push_back(t);
        ids.push_back(a);
    }
    GameObject& go = GameObject::create("land");
    go.setActive(false);
    auto& fog = go.addComponent<FogOfWar>();
    fog.m_TextureLibrary = library;
    fog.listDefaultClearedFogIndex.clear();
    go.setActive(true);

    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kSide) * kSide, 0);
    auto clear = [&] {
        fog.ClearFog(ids);
        while (fog.clearing()) engine.step(1.0 / 30);
    };
    auto plain = [&] {
        for (int pass = 0; pass < 2 * kAreas; ++pass) {
            const auto& px = library->textures[static_cast<std::size_t>(pass % kAreas)]->pixels;
            for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::max(texels[i], px[i * 4]);
        }
        benchmark::DoNotOptimize(texels.data());
    };
    bench::runPaired(state, 4, clear, plain);
    if (std::count(fog.m_MaskRT->texels().begin(), fog.m_MaskRT->texels().end(), 255) !=
        static_cast<long>(texels.size()))
        state.SkipWithError("the mask was not opened everywhere");
}
BENCHMARK(BM_ClearFogOverPlainMaxLoop);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
