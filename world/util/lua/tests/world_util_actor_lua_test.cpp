/*
 * Checks that ZqUtilWorld::IsAnimRun tells which state an actor's animator is in, first from C++
 * and then through the ZqUtil.IsAnimRun row in Lua. The fixture builds a two-state controller and
 * steps the engine, so both tests begin in "idle". The second test shares the actor with the
 * scripts as a global and asks from the main chunk and from a coroutine.
 */
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/animator.h"
#include "platform/media/lua/media_lua.h"
#include "world/actors/lua/actors_lua.h"
#include "world/actors/zq_actor_loader.h"
#include "world/util/lua/world_util_lua.h"
#include "world/util/zq_util_world.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// An actor whose animator idles on layer 0 and goes to "attack" on its trigger.
struct ActorAnimRun : ::testing::Test {
    Engine engine;
    std::shared_ptr<ZqActorLoader> actor = std::make_shared<ZqActorLoader>();
    Animator* animator = nullptr;
    ActorAnimRun() {
        engine.scenes().createScene("main");
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"attack", AnimatorControllerParameterType::Trigger}};
        AnimatorControllerLayer layer;
        // The first state listed is the one the animator is in after the first step.
        layer.states = {{"idle", "idle", 2, true, 1, {}, {}}, {"attack", "attack", 1, false, 1, {}, {}}};
        layer.anyStateTransitions = {{"attack", {{AnimatorConditionMode::If, "attack", 0}}, false, 1, 0}};
        c->layers = {layer};
        animator = &GameObject::create("knight").addComponent<Animator>();
        animator->setController(c);
        actor->animator = animator;
        // The tests read the state right after construction, so the animator gets a frame here to
        // enter "idle".
        engine.step(0.1);
    }
};

TEST_F(ActorAnimRun, TheCurrentStateOnLayerZeroByName) {
    EXPECT_TRUE(ZqUtilWorld::IsAnimRun(actor, "idle"));
    EXPECT_FALSE(ZqUtilWorld::IsAnimRun(actor, "attack"));
    animator->SetTrigger("attack");
    // The trigger is consumed by a frame: IsAnimRun is asked about "attack" after this step, not
    // straight after SetTrigger.
    engine.step(0.1);
    EXPECT_TRUE(ZqUtilWorld::IsAnimRun(actor, "attack"));
    EXPECT_FALSE(ZqUtilWorld::IsAnimRun(nullptr, "attack"));
    EXPECT_FALSE(ZqUtilWorld::IsAnimRun(std::make_shared<ZqActorLoader>(), "idle")) << "no animator";
}

TEST_F(ActorAnimRun, TheScriptsAskAlsoFromACoroutine) {
    lua::LuaState s;
    for (auto reg : {&registerEngineLua, &registerMediaLua, &registerUtilLua, &registerActorsLua,
                     &registerWorldUtilLua})
        reg(s);
    lua::Stack<std::shared_ptr<ZqActorLoader>>::push(s.L(), actor);
    lua_setglobal(s.L(), "actor");
    // The yield hands the result of IsAnimRun out through resume, so ok tells that the coroutine
    // ran and inCo is the row's own answer. With the three direct calls that makes five values.
    auto r = s.doString(R"(
        local ok, inCo = coroutine.resume(coroutine.create(function()
            coroutine.yield(ZqUtil.IsAnimRun(actor, "idle"))
        end))
        return ZqUtil.IsAnimRun(actor, "idle"), ZqUtil.IsAnimRun(actor, "attack"), ZqUtil.IsAnimRun(nil, "idle"),
               ok, inCo
    )");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_FALSE(r[1].asFlag());
    EXPECT_FALSE(r[2].asFlag());
    EXPECT_TRUE(r[3].asFlag());
    EXPECT_TRUE(r[4].asFlag());
}

} // namespace
} // namespace zq
