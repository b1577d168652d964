/*
 * Drives ZqUtil's level-of-detail and lightmap functions from Lua and reads the effect back from
 * the C++ components. Scripts reach the objects by name through GameObject.Find, so each object is
 * created before the chunk that looks it up, and part of the work runs in coroutines.
 */
#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/lod_group.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_2d.h"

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
    // Stops the test before r[0] is read if the chunk returned nothing.
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_EQ(lod.forcedLod(), 2);
}

TEST(ZqUtilRenderingLua, LightmapRowsFromTheScriptsAndFromACoroutine) {
    Engine engine;
    auto& maps = LightmapSettings::current().lightmaps;
    // Four separate textures at indices 0 to 3, so a texture identifies exactly one index.
    for (int i = 0; i < 4; ++i) maps.push_back({std::make_shared<Texture2D>(), nullptr});
    auto& a = GameObject::create("a").addComponent<MeshRenderer>();
    a.lightmapIndex = 2;
    auto& b = GameObject::create("b").addComponent<MeshRenderer>();
    lua::LuaState s;
    registerEngineLua(s);
    registerRenderLua(s);
    registerUtilLua(s);
    // The coroutine yields the index instead of returning it; resume passes it on after its
    // success flag, or an error message if the body failed.
    auto r = s.doString(R"(
        local co = coroutine.create(function()
            local tex = ZqUtil.GetFirstLightmapTex(3)
            ZqUtil.CopyLightmapInfo(GameObject.Find("a").transform, GameObject.Find("b").transform)
            coroutine.yield(ZqUtil.GetCurSceneStartLightmapIndex(tex))
        end)
        local ok, start = coroutine.resume(co)
        return ok, start, ZqUtil.GetFirstLightmapTex(0) == nil, ZqUtil.GetFirstLightmapTex(5) == nil
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    // Asking for the last three of four lightmaps starts at 4 - 3 = 1. Counts of 0 and 5 have no
    // such start and give nil.
    EXPECT_EQ(r[1].asInteger(), 1);
    EXPECT_TRUE(r[2].asFlag());
    EXPECT_TRUE(r[3].asFlag());
    // Copied from a, whose index was set to 2 above.
    EXPECT_EQ(b.lightmapIndex, 2);
}

} // namespace
} // namespace zq
