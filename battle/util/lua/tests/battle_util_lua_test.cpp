/*
 * Checks the ZqUtil battle functions as scripts call them, from the main chunk and from inside a
 * coroutine. Each test resets the singletons, makes an Engine and a Lua state, registers the util
 * functions before the battle ones, then runs a chunk and checks the values it returns.
 */
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/util/lua/battle_util_lua.h"
#include "world/actors/lua/actors_lua.h"
#include "world/fx/lua/fx_lua.h"
#include "core/config/lua/cfgmgr_lua.h"
#include "core/sequence/lua/sequence_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/media/lua/media_lua.h"
#include "world/actors/zq_actor_loader.h"
#include "core/common/singleton_registry.h"
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(BattleUtilLua, ShowCameraMaskJoinsZqUtilAndDoesNothingWithoutTheDisplay) {
    resetSingletons();
    Engine engine;
    lua::LuaState s;
    registerUtilLua(s);
    registerBattleUtilLua(s);
    // The chunk returns what coroutine.resume gives: a success flag, then the yielded value. If
    // the coroutine raised an error, the second value would be its message, so the first check
    // prints it.
    auto r = s.doString(R"(
        ZqUtil.ShowCameraMask(true)
        local co = coroutine.create(function() ZqUtil.ShowCameraMask(false); coroutine.yield(ZqUtil.Trim ~= nil) end)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_TRUE(r[1].asFlag()) << "the util rows are still there";
}

TEST(BattleUtilLua, ACharactersActorReachesTheScriptsAlsoFromACoroutine) {
    resetSingletons();
    Engine engine;
    auto actor = std::make_shared<ZqActorLoader>();
    actor->modelId = 1001;
    CreateBattleObjectStruct r;
    r.Id = 7;
    auto& root = GameObject::create("unit 7");
    BattleUnitRegistry::Instance().AddCharacter(std::make_shared<SceneCharacter>(r, actor, nullptr, &root));
    lua::LuaState s;
    registerUtilLua(s);
    registerEngineLua(s);
    registerSequenceLua(s);
    registerCfgmgrLua(s);
    registerMediaLua(s);
    registerFxLua(s);
    registerActorsLua(s);
    registerBattleUtilLua(s);
    // Id 7 is registered and 8 is not, so the four results are 1001, true, 1001, true; the last is
    // the nil test for 8.
    auto res = s.doString(R"(
        local a = ZqUtil.GetActorLloadByChar(7)
        local co = coroutine.create(function()
            coroutine.yield(ZqUtil.GetActorLloadByChar(7).modelId, ZqUtil.GetActorLloadByChar(8) == nil)
        end)
        local ok, id, none = coroutine.resume(co)
        return a.modelId, ok, id, none
    )");
    ASSERT_EQ(res.size(), 4u);
    EXPECT_EQ(res[0].asInteger(), 1001);
    EXPECT_TRUE(res[1].asFlag());
    EXPECT_EQ(res[2].asInteger(), 1001);
    EXPECT_TRUE(res[3].asFlag());
    // The registered unit was given a pointer to root, so the singletons are reset while the
    // engine is still in scope.
    resetSingletons();
}

} // namespace
} // namespace zq
