/*
 * Covers what a loaded actor carries along: effects from its model data, effects of its
 * animations, sub-actors on its bones, and effects a caller asks for. Loading starts them, some
 * after a delay or once a template arrives, and a reset has to release those present and drop
 * those still on the way. Effects requested by a caller are the exception and outlive the reset.
 * The world, the knight and the stepping helpers come from the shared ActorWorld fixture.
 */
#include "resources/assets/addressable_asset_manager.h"
#include "world/actors/tests/actor_world.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using test::ActorWorld;

struct ActorModelFx : ActorWorld {};

TEST_F(ActorModelFx, ModelEffectsTakeTheirDelaysOrTheCardDelaysThatReplaceThem) {
    struct Case {
        bool battle;
        bool card;
        std::size_t atOnce;
        std::size_t after01; // after 0.1 s
        std::size_t after06;
    };
    // 3001 (0), 3002 (0.001: at once), 3003 (0.0011: later); a card view
    // gives the first one 0.5; battle actors show 3001 only.
    const Case cases[] = {{false, false, 2, 3, 3}, {false, true, 1, 2, 3}, {true, false, 1, 1, 1}};
    // The counts add up over time. A plain actor starts with 3001 and 3002 and gains 3003, so 2,
    // 3, 3. In a card view 3001 waits 0.5 s, so only 3002 is there at first: 1, 2, 3.
    for (const Case& c : cases) {
        Knight k;
        auto l = loaded(k, 1001, c.battle, c.card);
        settle();
        EXPECT_EQ(l->listModelFxInfo.size(), c.atOnce) << c.battle << c.card;
        frames(2);
        EXPECT_EQ(l->listModelFxInfo.size(), c.after01) << c.battle << c.card;
        frames(10);
        EXPECT_EQ(l->listModelFxInfo.size(), c.after06) << c.battle << c.card;
        for (auto& fx : l->listModelFxInfo) {
            ASSERT_TRUE(fx->hasObject());
            EXPECT_EQ(fx->transRoot.get()->parent(), k.hand);
        }
        // Recovery empties the loader's list; this copy keeps the records alive so that their
        // release can be checked.
        auto fx = l->listModelFxInfo;
        l->Recovery(0);
        EXPECT_TRUE(l->listModelFxInfo.empty());
        for (auto& f : fx) EXPECT_FALSE(f->hasObject()) << "released by the reset";
        destroy(*k.root);
    }
}

TEST_F(ActorModelFx, AResetBeforeADelayedModelEffectCancelsIt) {
    Knight k;
    // The card view leaves 3001 and 3003 pending while 3002 is already shown, so the reset meets
    // both kinds.
    auto l = loaded(k, 1001, false, true);
    settle();
    ASSERT_EQ(l->listModelFxInfo.size(), 1u);
    l->Recovery(1);
    // Longer than the 0.5 s delay of 3001, so an effect that had not been cancelled would have
    // appeared by now.
    seconds(1);
    EXPECT_TRUE(l->listModelFxInfo.empty());
}

// The effect templates come from a remote bundle: each first load arrives frames later.
struct ActorLateFx : ActorWorld {
    std::vector<std::string> remoteFolders() const override { return {"FX"}; }
};

TEST_F(ActorLateFx, AnEffectArrivingAfterTheResetOrTheNextPlayIsReleasedAtOnce) {
    Knight k;
    auto l = loaded(k);
    ASSERT_TRUE(l->listModelFxInfo.empty()) << "the first template load is under way";
    l->Recovery(1);
    // Time enough for the template to arrive while nobody wants it any more.
    frames(10);
    EXPECT_TRUE(l->listModelFxInfo.empty()) << "no late aura on the parked actor";
    EXPECT_EQ(AddressableAssetManager::CountOf("FX/spark"), 0) << "every effect gave its template back";

    Knight k2;
    auto other = loaded(k2);
    // The hurt starts before the attack's effects have loaded. On arrival they belong to a play
    // that is over, so they must not join animFx.
    other->PlayAnim("attack", 0, 0);
    other->PlayAnim("hurt", 0, 0);
    frames(10);
    // The animation change must not cancel the model effects, which do not depend on the play.
    EXPECT_EQ(other->listModelFxInfo.size(), 3u) << "its own model effects arrived";
    EXPECT_TRUE(other->animFx().empty()) << "the attack's effects came after the hurt";
}

TEST_F(ActorModelFx, ALoadAgainReleasesTheEarlierEffectsRatherThanForgettingThem) {
    Knight k;
    auto l = loaded(k);
    settle();
    auto earlier = l->listModelFxInfo;
    ASSERT_EQ(earlier.size(), 2u);
    // The same root is loaded a second time with no reset in between, so the loader itself has to
    // release what the first load created.
    l->OnLoadDone(&k.root->transform());
    for (auto& f : earlier) EXPECT_FALSE(f->hasObject());
    settle();
    EXPECT_EQ(l->listModelFxInfo.size(), 2u);

    // The sub-actors too: the earlier sword goes back to the manager (which
    // hands the same record out again), and one sword hangs on the hand.
    frames(4);
    l->CreateSubActor();
    frames(4);
    ASSERT_EQ(l->dicSubActor->size(), 1u);
    std::size_t swords = 0;
    for (std::size_t i = 0; i < k.hand->childCount(); ++i) {
        const GameObject& g = k.hand->getChild(i).gameObject();
        // Only active objects count, so a parked sword would not be mistaken for one in use.
        if (g.name() == "sword" && g.activeSelf()) ++swords;
    }
    EXPECT_EQ(swords, 1u) << "no sword of an earlier call is left on the hand";
    EXPECT_EQ(ZqActorMgr::Instance()._dicPoolActor["sword"].size(), 0u) << "the parked one was taken again";
}

TEST_F(ActorModelFx, SubActorsHangOnTheirBonesAndGoBackToThePoolWithTheirOwner) {
    Knight k;
    auto l = loaded(k);
    ASSERT_TRUE(l->dicSubActor);
    ASSERT_EQ(l->dicSubActor->count(1003), 1u);
    auto sword = l->dicSubActor->at(1003);
    // Even with local content the sub-actor's object is there only after some frames, while its
    // record exists at once.
    EXPECT_EQ(sword->transRoot.get(), nullptr) << "loads asynchronously";
    frames(4);
    ASSERT_NE(sword->transRoot.get(), nullptr);
    EXPECT_EQ(sword->transRoot.get()->parent(), k.hand);
    EXPECT_EQ(sword->transRoot.get()->localPosition(), (Vector3{0.1f, 0, 0}));
    l->SetSubObjActive(1003, false);
    EXPECT_FALSE(sword->transRoot.get()->gameObject().activeSelf());
    l->SetSubObjActive(1003, true);
    EXPECT_TRUE(sword->transRoot.get()->gameObject().activeSelf());
    l->SetSubObjActive(42, false); // none: nothing

    l->Recovery(1);
    // The whole map goes with the reset, not just its entries, so code that reads it has to test
    // for its presence first.
    EXPECT_FALSE(l->dicSubActor);
    EXPECT_EQ(ZqActorMgr::Instance()._dicPoolActor["sword"].size(), 1u) << "destroyed through the manager";
}

TEST_F(ActorModelFx, AnActorEffectHangsOnTheRootAndBelongsToTheCaller) {
    Knight k;
    auto l = loaded(k);
    int loadedCalls = 0;
    // The record is returned at once and the callback reports the object, so the caller can hold
    // the effect before it is visible.
    auto fx = l->CreateActorEffect(3001, {}, [&](const ZqFxInfoPtr&) { ++loadedCalls; }, {});
    ASSERT_TRUE(fx);
    settle();
    ASSERT_TRUE(fx->hasObject());
    EXPECT_EQ(loadedCalls, 1);
    EXPECT_EQ(fx->transRoot.get()->parent(), &k.root->transform()) << "the root, not the bone";
    EXPECT_EQ(fx->transRoot.get()->localPosition(), (Vector3{0, 1, 1}));
    EXPECT_EQ(fx->releaseType, ZqFxInfo::kRecovery);
    // Unlike a model effect, this one is not in the loader's lists, so the caller has to release
    // it.
    l->Recovery(1);
    EXPECT_TRUE(fx->hasObject()) << "the record does not hold on to it";

    // Two refusals, each returning null with one warning: a loader that has no root yet, and an
    // effect id that is not known.
    auto bare = std::make_shared<ZqActorLoader>();
    EXPECT_EQ(bare->CreateActorEffect(3001, {}, {}, {}), nullptr);
    Knight k2;
    auto other = loaded(k2);
    EXPECT_EQ(other->CreateActorEffect(4242, {}, {}, {}), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

} // namespace
} // namespace zq
