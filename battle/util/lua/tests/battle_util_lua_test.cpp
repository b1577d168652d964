#include "battle/util/lua/battle_util_lua.h"
#include "core/common/singleton_registry.h"
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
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
    auto r = s.doString(R"(
        ZqUtil.ShowCameraMask(true)
        local co = coroutine.create(function() ZqUtil.ShowCameraMask(false); coroutine.yield(ZqUtil.Trim ~= nil) end)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_TRUE(r[1].asFlag()) << "the util rows are still there";
}

} // namespace
} // namespace zq
