/*
 * Calls ZqUtil's hashing, encoding, texture and animation functions from Lua, first on the main
 * chunk and then inside a coroutine. The same local function runs both times, so equal results
 * show that the binding works on whichever Lua thread calls it.
 */
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/lua/render_lua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

TEST(ZqUtilHashesLua, TheRowsFromTheScriptsAndACoroutine) {
    Engine engine;
    engine.scenes().createScene("main");
    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"win", 0.5f}};
    auto& g = GameObject::create("coin").addComponent<SkeletonGraphic>();
    g.setSkeletonData(data);
    lua::LuaState s;
    registerEngineLua(s);
    registerRenderLua(s);
    registerMediaLua(s);
    registerUtilLua(s);
    // The component is handed over as the global coin, which use() looks up at the time it runs.
    lua::Stack<SkeletonGraphic*>::push(s.L(), &g);
    lua_setglobal(s.L(), "coin");
    auto r = s.doString(R"(
        local function use()
            ZqUtil.PlayRigAnim(coin, "win", false)
            local made = ZqUtil.BytesToTexture("no picture") ~= nil and ZqUtil.CreateSprite(nil) == nil
            return ZqUtil.GetMd5("abc"), #ZqUtil.GenerateAccountDeletionSign("x"),
                   #ZqUtil.FtDesEncode("x") > 0 and made and type(ZqUtil.Texture2DToBase64("abc")) == "string"
        end
        local a, b, c = use()
        local ok, d, e, f = coroutine.resume(coroutine.create(use))
        return a, b, c, ok, d, e, f
    )");
    // Three values come from the direct call, then resume's success flag, then the same three from
    // the coroutine.
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(*r[0].asText(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 32);
    EXPECT_TRUE(r[2].asFlag());
    EXPECT_TRUE(r[3].asFlag());
    EXPECT_EQ(*r[4].asText(), "900150983cd24fb0d6963f7d28e17f72");
    // One setup pose for each run of use(), since PlayRigAnim is called once per run.
    EXPECT_EQ(g.skeleton().setupPoses(), 2);
}

} // namespace
} // namespace zq
