/*
 * Runs the script-side Restart() on a bare state, without a Lua host, and looks for the object it
 * creates.
 */
#include "core/main/lua/main_lua.h"
#include "core/main/zq_lua_restarter.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqLuaRestarterLua, RestartCreatesTheRestarterAndReturnsNothing) {
    Engine engine;
    lua::LuaState state;
    registerMainLua(state);
    // select('#') counts results, so a returned nil would give 1 and not 0.
    auto r = state.doString("return select('#', ZqLuaRestarter.Restart())");
    EXPECT_EQ(r[0].asInteger(), 0) << "the restarter is not handed to the script";
    GameObject* holder = GameObject::find("ZqLuaRestarter");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->getComponent<ZqLuaRestarter>(), nullptr);
}

} // namespace
} // namespace zq
