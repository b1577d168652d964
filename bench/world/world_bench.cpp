// A frame of 200 actors taken from the actor pool and given back, paired with
// 200 instantiates and destroys of the same template: the figure is the
// ratio, which reuse keeps below 1.
#include "bench/common/paired.h"
#include "config/model_cfg.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/transform.h"
#include "platform/render/templates/render_component_readers.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {
namespace {

constexpr int kActors = 200;
constexpr int kModel = 1001;

// A model without effects or sub-actors: a root, a skeleton of bones and two meshes.
std::string heroTemplate() {
    // Together with the root, Bip001, body and sword, the 16 bones make 20 nodes, so a round of
    // 200 instances builds and destroys 4000 of them. The comma goes before each bone except the
    // first, which keeps the array valid JSON.
    std::string bones;
    for (int i = 0; i < 16; ++i) bones += std::string(i ? "," : "") + R"({"name": "bone)" + std::to_string(i) + R"("})";
    return R"({"name": "hero", "children": [{"name": "Bip001", "children": [)" + bones +
           R"(]}, {"name": "body", "components": [{"type": "MeshRenderer"}]},
              {"name": "sword", "components": [{"type": "MeshRenderer"}]}]})";
}

void BM_ActorPoolFrame(benchmark::State& state) {
    LogCapture quiet;
    resetSingletons();
    ZqCfgMgr::Destroy();
    registerRenderContent(content::TemplateComponentReaders::Instance());
    test_support::PackedContent content{"world_bench"};
    content.add("Character/hero.prefab.json", heroTemplate());
    Engine& engine = content.start();
    // Model 1001 gets the resource name "hero", which ties together the prefab file added above,
    // the direct load below and the pool key read at the end. These names have to change together.
    ZqCfgMgr::InitConfigFile(typeid(ModelCfg), test::tableFile({kModel}, [](flatbuffers::FlatBufferBuilder& b, int) {
                                 auto name = b.CreateString("hero");
                                 fbs::ModelCfgBuilder m(b);
                                 m.add_Id(kModel);
                                 m.add_ResName(name);
                                 return m.Finish();
                             }));
    GameObject& main = GameObject::create("main");
    main.addComponent<ZqResMgr>();
    GameObject& pool = GameObject::create("pool");
    pool.transform().setParent(&main.transform());
    ZqPoolMgr::Instance().Init(&pool.transform());
    auto& mgr = ZqActorMgr::Instance();
    GameObject& stage = GameObject::create("stage");

    std::shared_ptr<GameObject> tpl;
    // The callback fills the local tpl by reference, so tpl may stay empty until later engine
    // steps finish the load. The baseline clones from this same template.
    ZqResMgr::Instance()->LoadPrefabAsync(7, "hero", {}, [&](const std::shared_ptr<GameObject>& t) { tpl = t; }, {});
    std::vector<std::shared_ptr<ZqActorLoader>> live;
    // All 200 actors are alive before any is given back, so the pool is filled with 200 instances
    // instead of one being reused over and over.
    for (int i = 0; i < kActors; ++i) live.push_back(mgr.CreateActor(kModel, false, false, false));
    for (int i = 0; i < 10 && (!tpl || !live.back()->transRoot.get()); ++i) engine.step(1.0 / 60);
    if (!tpl || !live.back()->transRoot.get()) {
        state.SkipWithError("the template did not load");
        return;
    }
    for (auto& l : live) mgr.DestroyActor(l);

    auto fromPool = [&] {
        for (int i = 0; i < kActors; ++i) {
            // Assigning to the slot drops this vector's reference to the previous round's loader,
            // so that release counts towards the pool side's time.
            live[static_cast<std::size_t>(i)] = mgr.CreateActor(kModel, false, false, false);
            live[static_cast<std::size_t>(i)]->SetParent(&stage.transform(), false, {}, {}, 1);
        }
        for (auto& l : live) mgr.DestroyActor(l);
    };
    // These raw pointers are valid only between the two loops of a round; after that they dangle
    // until the next round overwrites them.
    std::vector<GameObject*> made(kActors);
    auto instantiateAndDestroy = [&] {
        for (auto& g : made) {
            g = &instantiate(*tpl, &stage.transform());
            g->setName("hero");
        }
        for (auto* g : made) destroyImmediate(*g);
    };
    bench::runPaired(state, 1, fromPool, instantiateAndDestroy);
    // Each round returns what it took, so the pool should end with exactly 200. Fewer means an
    // actor was not kept, more means one was built although a pooled one was free.
    if (mgr._dicPoolActor["hero"].size() != static_cast<std::size_t>(kActors))
        state.SkipWithError("the pool did not take every actor back");
    // The loaders are let go before the reset, while the managers they came from still exist.
    live.clear();
    resetSingletons();
    ZqCfgMgr::Destroy();
}
BENCHMARK(BM_ActorPoolFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zq

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
