// The effect and sound pools' per-frame work: 50 effects of a 20-node
// template taken from the pool and released, beside instantiating and
// destroying that template 50 times; 100 plays on pooled, swept sound
// objects, beside a new object per play. The paired ratios are the figures.
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/audio.h"
#include "platform/render/templates/render_component_readers.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/fx/fx_component_readers.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/sound/zq_sound_mgr.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zq;

constexpr int kEffects = 50;
constexpr int kPlays = 100;

// A root with the behaviour and 19 parts, each with a renderer.
std::string twentyNodes() {
    std::string children;
    for (int i = 0; i < 19; ++i) {
        if (i) children += ",";
        children += R"({"name": "part)" + std::to_string(i) + R"(", "components": [{"type": "MeshRenderer"}]})";
    }
    return R"({"name": "burst", "components": [{"type": "ZqFxBehaviour"}], "children": [)" + children + "]}";
}

// 0.1 s of silence as a WAV file.
std::string shortWav() {
    // 800 samples at 8,000 per second give the 0.1 s, and at two bytes each they make 1,600 bytes
    // of data.
    const std::uint32_t samples = 800, data = samples * 2;
    std::string w = "RIFF";
    // WAV numbers are little-endian, so the bytes are pushed lowest first by shifting, whatever
    // the host's own byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        w.push_back(static_cast<char>(v & 0xFF));
        w.push_back(static_cast<char>(v >> 8));
    };
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8
    // of the data chunk's header and the samples, here 36 + 1600 = 1636.
    u32(36 + data);
    w += "WAVEfmt ";
    // The fmt chunk has 16 bytes: format 1 (PCM), one channel, 8,000 samples a second, 16,000
    // bytes a second (8000 * 2), 2 bytes per sample frame and 16 bits per sample. A change of rate
    // or width must be carried through all of these and through the counts above.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w.append(data, '\0');
    return w;
}

// The destructor's body runs before the members are destroyed, so the singletons are reset while
// the packed content is still there. The engine and sound pointers are borrowed and must not be
// used once the World is gone.
struct World {
    LogCapture log;
    test_support::PackedContent content{"fx_bench"};
    Engine* engine = nullptr;
    ZqSoundMgr* sound = nullptr;

    World() {
        resetSingletons();
        registerRenderContent(content::TemplateComponentReaders::Instance());
        registerFxContent(content::TemplateComponentReaders::Instance());
        content.add("FX/burst.prefab.json", twentyNodes());
        content.add("Sound/click.wav", shortWav());
        engine = &content.start();
        auto& main = GameObject::create("main");
        main.addComponent<ZqResMgr>();
        auto& pool = GameObject::create("pool", &main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
        sound = &main.addComponent<ZqSoundMgr>();
    }
    ~World() { resetSingletons(); }
};

void BM_PooledEffectsOverInstantiating(benchmark::State& state) {
    World w;
    // The template itself, for the baseline's copies.
    std::shared_ptr<GameObject> tpl;
    // The baseline dereferences tpl without a check, so this callback must have run before its
    // first round. The shared pointer then keeps the template's root for all the copies.
    ZqResMgr::Instance()->LoadAsset(2, "burst", {}, [&](const std::shared_ptr<Asset>& a) {
        tpl = exactAs<ObjectTemplate>(a)->root;
    });
    std::vector<ZqFxInfoPtr> live;
    auto pooled = [&] {
        live.clear();
        // All 50 are taken before one is given back, so each round needs 50 instances at once;
        // releasing each straight away would let a single instance serve them all.
        for (int i = 0; i < kEffects; ++i) live.push_back(ZqFxMgr::Instance().CreateFxFromPool("burst"));
        for (auto& fx : live) ZqFxMgr::Instance().DestroyFx(fx);
        w.engine->step(1.0 / 60);
    };
    std::vector<GameObject*> copies;
    auto made = [&] {
        copies.clear();
        for (int i = 0; i < kEffects; ++i) copies.push_back(&instantiate(*tpl));
        for (GameObject* g : copies) destroy(*g);
        // Queued destruction is carried out in the frame, so its cost falls inside the round; the
        // pooled side steps a frame too, which keeps the two comparable.
        w.engine->step(1.0 / 60);
    };
    pooled(); // the pool holds 50 from here on
    zq::bench::runPaired(state, 1, pooled, made);
    if (ZqFxMgr::Instance().pool().at("burst").size() != kEffects) state.SkipWithError("the pool did not keep 50");
}
BENCHMARK(BM_PooledEffectsOverInstantiating)->Unit(benchmark::kMicrosecond);

void BM_SweptSoundObjectsOverNewObjects(benchmark::State& state) {
    World w;
    // One play before the timing creates the pool's entry for "click", whose clip the baseline
    // then shares, so neither side's rounds include the first load.
    w.sound->PlaySfx("click");
    auto clip = w.sound->pool().at("click")->audioClip;
    auto pooled = [&] {
        for (int i = 0; i < kPlays; ++i) w.sound->PlaySfx("click");
        w.sound->StopAllSfx();
        w.sound->SweepSfx();
    };
    auto fresh = [&] {
        std::vector<GameObject*> made;
        for (int i = 0; i < kPlays; ++i) {
            GameObject& g = GameObject::create("sfx-[click]", ZqPoolMgr::Instance().transPoolSound.get());
            auto& s = g.addComponent<AudioSource>();
            s.playOnAwake = false;
            s.clip = clip;
            s.Play();
            made.push_back(&g);
        }
        // No frame is stepped in these rounds, so a queued destroy would leave the objects piling
        // up from round to round.
        for (GameObject* g : made) destroyImmediate(*g);
    };
    pooled();
    zq::bench::runPaired(state, 1, pooled, fresh);
    AudioPlayLog::current().clear();
}
BENCHMARK(BM_SweptSoundObjectsOverNewObjects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
