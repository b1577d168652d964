#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/render/lod_group.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqUtilRenderingLua, SetLODGroupIndexFromTheScriptsAndFromACoroutine) {
    Engine engine;
    auto& lod = GameObject::create("tree").addComponent<LODGroup>();
    lua::LuaState s;
    registerEngineLua(s);
    registerUtilLua(s);
    s.doString(R"(ZqUtil.SetLODGroupIndex(GameObject.Find("tree").transform, 1))");
    EXPECT_EQ(lod.forcedLod(), 1);
    auto r = s.doString(R"(
        local co = coroutine.create(function() ZqUtil.SetLODGroupIndex(GameObject.Find("tree").transform, 2) end)
        return coroutine.resume(co)
    )");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_EQ(lod.forcedLod(), 2);
}

} // namespace
} // namespace zq
