/*
 * Calls the camera shake, lightmap and time-of-day rows of ZqUtil from Lua and checks the static
 * and global state they change. The scene and the shake table are built in C++ first, because the
 * rows find their targets there. Part of the script runs in a coroutine, to show that the rows
 * work on a Lua thread other than the main one.
 */
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/util/lua/util_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/render/camera.h"
#include "platform/render/shader_globals.h"
#include "world/camera/testing/camera_shake_table.h"
#include "world/camera/zq_camera_shake.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_tod_data.h"
#include "world/scene/zq_tod_mgr.h"
#include "world/util/lua/world_util_lua.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(WorldUtilLua, TheWorldRowsJoinZqUtilAndRunInsideACoroutine) {
    LogCapture log;
    resetSingletons();
    // The configuration is dropped before the table is loaded and again at the end, so that no
    // records pass between tests.
    ZqCfgMgr::Destroy();
    Engine engine;
    test::loadShakeTable({{1, 1, {{0, 1, 0.05f, {1, 1, 1}}}, {}}});
    test::makeBattleCameraRig();
    GameObject& root = GameObject::create("Root");
    GameObject& scene = GameObject::create("Scene");
    // RefreshTODSetting searches below the transform it gets for "Scene", so the manager has to
    // sit on a child of the root.
    scene.transform().setParent(&root.transform());
    auto& tod = scene.addComponent<ZqTODMgr>();
    tod.todData = std::make_shared<ZqTODData>();
    tod.todData->ShadowSoftness = 0.3f;

    lua::LuaState s;
    registerEngineLua(s);
    registerUtilLua(s);
    registerWorldUtilLua(s);
    // The pause is made in the main chunk and undone in the coroutine, so a started shake at the
    // end proves the coroutine's call took effect. The yielded test of Trim shows that the world
    // rows were added to ZqUtil without replacing it.
    auto r = s.doString(R"(
        ZqUtil.CameraSKShake(1, false)
        ZqUtil.CameraSKPause()
        local co = coroutine.create(function()
            ZqUtil.CameraSKContinue()
            ZqUtil.SetGlobalStartLightmapIndex(7)
            ZqUtil.RefreshTODSetting(GameObject.Find("Root").transform)
            coroutine.yield(ZqUtil.Trim ~= nil)
        end)
        return coroutine.resume(co)
    )");
    ASSERT_EQ(r.size(), 2u);
    // When the coroutine fails, the second value is the error text, which is why it is printed
    // here.
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_TRUE(r[1].asFlag()) << "the util rows are still there";
    EXPECT_TRUE(ZqCameraShake::isShaking());
    EXPECT_TRUE(ZqCameraShake::isStarted());
    EXPECT_EQ(ZqLightmapSettings::startIndex(), 7);
    EXPECT_FLOAT_EQ(ShaderGlobals::current().GetGlobalFloat("SOFTNESS_OPTIMIZED"), 0.3f);
    ZqCfgMgr::Destroy();
    resetSingletons();
}

} // namespace
} // namespace zq
