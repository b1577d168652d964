/*
 * Checks the scene bindings from Lua in two tests: a component's field read in a coroutine and
 * written from the main chunk, and a scene taken from load to unload through ZqSceneMgr. In the
 * second test a Lua table collects what the callbacks receive, and the engine is stepped between
 * the script chunks so that pending scene work can finish.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/scene/lua/scene_lua.h"
#include "world/scene/scene_component_readers.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_scene_lightmap_ctrl.h"
#include "world/scene/zq_scene_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(SceneLua, AScenesLightmapCountReadsFromAScriptAndACoroutine) {
    resetSingletons();
    Engine engine;
    GameObject::create("Root").addComponent<ZqSceneLightmapCtrl>().lightmapCount = 3;
    lua::LuaState s;
    registerEngineLua(s);
    registerSceneLua(s);
    // The coroutine yields the count, so resume returns true and 3. The main chunk then writes 3 +
    // 2, and C++ reads 5 from the component below.
    auto r = s.doString(R"(
        local ctrl = GameObject.Find("Root"):GetComponent("ZqSceneLightmapCtrl")
        local co = coroutine.create(function() coroutine.yield(ctrl.lightmapCount) end)
        local ok, n = coroutine.resume(co)
        ctrl.lightmapCount = n + 2
        return ok, n
    )");
    ASSERT_EQ(r.size(), 2u);
    // If the coroutine fails, the second value is the error message and not the count.
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    EXPECT_EQ(r[1].asInteger(), 3);
    EXPECT_EQ(GameObject::find("Root")->getComponent<ZqSceneLightmapCtrl>()->lightmapCount, 5);
}

TEST(SceneLua, TheScriptsLoadActivateAndUnloadAScene) {
    LogCapture log;
    resetSingletons();
    // Registered before the content starts, so that the ZqSceneLightmapCtrl entry in the scene's
    // JSON can become a component.
    registerSceneContent(content::TemplateComponentReaders::Instance());
    test_support::PackedContent content{"scene_lua"};
    content.add("Scene/demo_stage.scene.json", R"({"name": "demo_stage", "children": [
        {"name": "Root", "components": [{"type": "ZqSceneLightmapCtrl", "lightmapCount": 2}],
         "children": [{"name": "Scene"}]}]})");
    Engine& engine = content.start();
    // The scripts' ZqSceneMgr.instance needs a manager in place before the first chunk runs.
    GameObject::create("main").addComponent<ZqSceneMgr>();
    lua::LuaState s;
    registerEngineLua(s);
    registerSceneLua(s);
    // The first load wraps its callback in SceneLoadDoneDelegate and the second passes a bare
    // function, so both forms are tried. The coroutine stops at its yield between the two; the
    // global loader keeps it for the next chunk, because the local co ends with this one.
    s.doString(R"(
        log = {}
        local mgr = ZqSceneMgr.instance
        local co = coroutine.create(function()
            mgr:LoadScene("demo_stage", SceneLoadDoneDelegate(function(root, p)
                local ctrl = root:GetComponent("ZqSceneLightmapCtrl")
                table.insert(log, root.name .. " " .. tostring(root.activeSelf) .. " " .. p .. " " .. ctrl.lightmapCount)
            end), "x")
            coroutine.yield()
            mgr:LoadScene("demo_stage", function() table.insert(log, "again") end)
        end)
        coroutine.resume(co)
        loader = co
    )");
    // Lets the load finish before the next chunk activates the scene.
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 60);
    // Resuming loader asks for the scene again while it is already loaded. A new coroutine then
    // activates the scene and unloads it with 5 as the param.
    auto r = s.doString(R"(
        coroutine.resume(loader)
        local co = coroutine.create(function()
            local mgr = ZqSceneMgr.instance
            mgr:SetActiveScene("demo_stage")
            table.insert(log, mgr:GetActiveScene())
            mgr:UnloadScene("demo_stage", function(p) table.insert(log, "unloaded " .. p) end, 5, false)
        end)
        return coroutine.resume(co)
    )");
    ASSERT_FALSE(r.empty());
    EXPECT_TRUE(r[0].asFlag()) << (r.size() > 1 ? r[1].toString() : "");
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 60);
    auto logged = s.doString("return table.concat(log, '|')");
    ASSERT_EQ(logged.size(), 1u);
    // The root is still inactive when the load callback runs, and the params x and 5 come back as
    // passed. The word again is absent, so the callback of the repeated load is expected not to
    // run.
    EXPECT_EQ(logged[0].toString(), "Root false x 2|demo_stage|unloaded 5");
    EXPECT_EQ(engine.scenes().getSceneByName("demo_stage"), nullptr);
    resetSingletons();
}

} // namespace
} // namespace zq
