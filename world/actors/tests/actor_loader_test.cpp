/*
 * Drives a loader by hand, without a real load: the fixture builds an actor and the tests pass its
 * transform to OnLoadDone when they want the load to finish. Requests made earlier are stored in
 * the loader and applied at that moment; later ones act on the live actor through its behaviour
 * and renderer. Recovery undoes the highlight and either parks the root or forgets it, depending
 * on its argument. Scaling also needs a tween manager and engine steps.
 */
#include "core/common/singleton_registry.h"
#include "battle/objects/eng_bt_obj_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/media/tween_manager.h"
#include "platform/render/shader.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct ActorLoaderTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<ZqActorLoader> loader = std::make_shared<ZqActorLoader>();
    GameObject* actor = nullptr;
    MeshRenderer* body = nullptr;

    ActorLoaderTest() {
        resetSingletons();
        ZqPoolMgr::Instance().Init(nullptr);
        loader->resName = "hero";
        actor = &GameObject::create("hero(Clone)");
        // Inactive until OnLoadDone, so the behaviour does not start before listRenderer is
        // filled, and the placement test can see that the load switches the actor on.
        actor->setActive(false);
        GameObject& b = GameObject::create("body");
        b.transform().setParent(&actor->transform());
        body = &b.addComponent<MeshRenderer>();
        auto& behaviour = actor->addComponent<ZqActorBehaviour>();
        behaviour.listRenderer = {Ref<Renderer>(body)};
    }
    ~ActorLoaderTest() override { resetSingletons(); }
};

TEST_F(ActorLoaderTest, APlacementBeforeTheLoadIsAppliedOnceWhenItLoads) {
    GameObject& stage = GameObject::create("stage");
    // There is no root yet, so the parent, the placement and the sorting order can only be
    // remembered until OnLoadDone.
    loader->SetParent(&stage.transform(), false, {1, 2, 3}, {0, 90, 0}, 2);
    loader->SetOrderInLayer(7);
    int calls = 0;
    // The callback adds its own payload of 1, so the total shows both that the value is passed
    // through and how often the callback ran.
    loader->SetCallback(ZqActorLoader::ActorLoadFinishDelegate::from(
                            [&](const std::shared_ptr<ZqActorLoader>&, const Value& p) { calls += int(p.asInteger()); }),
                        Value(1));
    EXPECT_EQ(calls, 0) << "not loaded yet";
    loader->OnLoadDone(&actor->transform());
    EXPECT_EQ(calls, 1);
    // The load replaces the "hero(Clone)" of the instance with the loader's resName.
    EXPECT_EQ(actor->name(), "hero");
    EXPECT_TRUE(actor->activeSelf());
    EXPECT_EQ(actor->transform().parent(), &stage.transform());
    EXPECT_EQ(actor->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(actor->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(body->sortingOrder, 7);
    EXPECT_TRUE(loader->placementApplied());

    // Once a placement has been applied, another one moves the actor only if forceUpdate is true.
    loader->SetParent(&stage.transform(), false, {5, 5, 5}, {}, 1);
    EXPECT_EQ(actor->transform().localPosition(), (Vector3{1, 2, 3})) << "forceUpdate false: stored only";
    loader->SetParent(&stage.transform(), true, {5, 5, 5}, {}, 1);
    EXPECT_EQ(actor->transform().localPosition(), (Vector3{5, 5, 5}));
}

TEST_F(ActorLoaderTest, HighlightRaisesQueuesAndTheResetBringsThemBack) {
    auto keeps = std::make_shared<Shader>();
    // A shader with this property names the queue to return to: the material at 2450 comes back as
    // 2100, not as 2450.
    keeps->properties = {{ZqActorLoader::KeyRQ, ShaderPropertyType::Int, {2100, 0, 0, 0}, {}, {}}};
    struct Case {
        int queue;
        bool shaderKeeps;
        int raised;
        int back;
    };
    // Queues below 2600 are raised to it and 3000 is left alone. A material that already stood at
    // 2600 comes back as 2000, so the reset does not restore every starting value.
    const Case cases[] = {{2000, false, 2600, 2000}, {2450, false, 2600, 2450}, {2450, true, 2600, 2100},
                          {2600, false, 2600, 2000}, {3000, false, 3000, 3000}};
    std::vector<std::shared_ptr<Material>> mats;
    for (const Case& c : cases) {
        auto m = c.shaderKeeps ? std::make_shared<Material>(keeps) : std::make_shared<Material>();
        m->setRenderQueue(c.queue);
        mats.push_back(m);
    }
    // The checks below read these same Material objects, so the highlight has to change the queue
    // on the shared materials in place.
    body->setSharedMaterials(mats);
    loader->OnLoadDone(&actor->transform());
    loader->SetHighlight(true, false);
    EXPECT_EQ(body->sortingOrder, 10);
    for (std::size_t i = 0; i < mats.size(); ++i) EXPECT_EQ(mats[i]->renderQueue(), cases[i].raised) << i;
    loader->Recovery(1);
    EXPECT_EQ(body->sortingOrder, 0);
    for (std::size_t i = 0; i < mats.size(); ++i) EXPECT_EQ(mats[i]->renderQueue(), cases[i].back) << i;
}

TEST_F(ActorLoaderTest, ScaleContributionsAddUpAndAResetAtTheThresholdForgetsTheRoot) {
    // Contributions add to a base of 1: 1 + 0.5 + 1.0 = 2.5. Taking back the second leaves 1.5,
    // and the unknown id 99 changes nothing.
    int half = loader->RegistNewScaleList(0.5f);
    int one = loader->RegistNewScaleList(1.0f);
    EXPECT_FLOAT_EQ(loader->wantToScaleValue(), 2.5f);
    loader->UnregistScaleValue(one);
    loader->UnregistScaleValue(99);
    EXPECT_FLOAT_EQ(loader->wantToScaleValue(), 1.5f);
    EXPECT_NE(half, one);

    loader->OnLoadDone(&actor->transform());
    // The two calls sit on either side of the limit: 0.0011 keeps the root and only deactivates
    // it, while 0.001 itself already counts as forgetting.
    loader->Recovery(0.0011f);
    EXPECT_EQ(loader->transRoot.get(), &actor->transform()) << "parked";
    EXPECT_FALSE(actor->activeSelf());
    loader->OnLoadDone(&actor->transform());
    loader->Recovery(0.001f);
    EXPECT_EQ(loader->transRoot.get(), nullptr) << "0.001 forgets it";
}

TEST_F(ActorLoaderTest, ContributionsOfHalfAndOneTweenTheScaleToTwoAndStopHoldsIt) {
    // Scale tweens are driven through this manager by engine.step, so the scale moves only while
    // the engine is stepped.
    TweenManager tweens(engine);
    loader->OnLoadDone(&actor->transform());
    loader->RegistNewScaleList(0.5f);
    loader->RegistNewScaleList(1.0f);
    loader->DoScale(1);
    // Sixty steps of 1/30 s make 2 s, twice the duration asked for, so the tween has surely ended.
    for (int i = 0; i < 60; ++i) engine.step(1.0 / 30);
    EXPECT_NEAR(actor->transform().localScale().x, 2, 1e-4) << "2.5 is clamped to 2";
    // The reset to 1 is immediate, with no step in between. It leaves the registered contributions
    // in place, since the next DoScale grows the actor again without new ones.
    loader->RecoveryScale();
    EXPECT_EQ(actor->transform().localScale(), (Vector3{1, 1, 1}));
    loader->DoScale(1);
    // Two quarter seconds stop the tween halfway, which is why the held scale lies strictly
    // between 1 and 2. The further second below would finish a tween that was still running.
    engine.step(0.25);
    engine.step(0.25);
    loader->StopScale();
    float held = actor->transform().localScale().x;
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    EXPECT_FLOAT_EQ(actor->transform().localScale().x, held);
    EXPECT_GT(held, 1);
    EXPECT_LT(held, 2);
}

TEST_F(ActorLoaderTest, APlacementByBattleIdWaitsForAnUnknownIdAndTheRootRegisters) {
    loader->OnLoadDone(&actor->transform());
    // An id that is not registered is logged and leaves the placement unapplied; the same call
    // succeeds once the node is registered under that id and type.
    loader->SetParentById(77, 0, false, {1, 0, 0}, {}, 1);
    EXPECT_TRUE(log.contains("no object 77 of type 0"));
    EXPECT_FALSE(loader->placementApplied());
    GameObject& node = GameObject::create("node77");
    EngBTObjMgr::Instance().RegisterGameObject(node, 77, 0);
    loader->SetParentById(77, 0, false, {1, 0, 0}, {}, 1);
    EXPECT_EQ(actor->transform().parent(), &node.transform());
    loader->RegisterTRootToGameObj(5);
    // The root is registered under type 2 with the id given, so the lookup needs both numbers.
    EXPECT_EQ(EngBTObjMgr::Instance().GetGameObject(5, 2), actor);
}

// Each of the four calls warns once and returns without a root to work on, which gives the count
// of 4.
TEST_F(ActorLoaderTest, WithoutALoadedActorTheObjectAndMaterialOperationsWarn) {
    EXPECT_EQ(loader->AttachMatToMesh("_glow", -1, ""), "");
    loader->RecoveryBaseMat();
    loader->HideAllMesh(true);
    loader->RecoveryScale();
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
}

} // namespace
} // namespace zq
