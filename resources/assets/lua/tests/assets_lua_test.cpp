#include "resources/assets/lua/assets_lua.h"

#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/temp_dir.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(AssetsLua, AScriptLoadsATemplateByAddressAndReleasesIt) {
    test_support::TempDir dir{"assets_lua"};
    tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "pkg").string(), {});
    Engine engine;
    content::ContentSystem cs({(dir / "pkg").string(), (dir / "persistent").string(), {}});
    AddressableAssetManager::Reset();
    cs.initialize();
    engine.step(1.0 / 60);
    GameObject::create("main").addComponent<ZqResMgr>();
    lua::LuaState lua;
    registerEngineLua(lua);
    registerAssetsLua(lua);
    lua.doString(R"(
        got = {}
        local res = ZqResMgr.Instance
        got[#got + 1] = ZqResMgr.GetResPathByTypeAndName(1, "login")
        res:LoadPrefabAsync(1, "login", nil, function(go)
            got[#got + 1] = "loaded " .. go.name
            local copy = GameObject.Instantiate(go)
            got[#got + 1] = "copy " .. copy.name
            GameObject.Destroy(copy)
        end, nil)
        got[#got + 1] = tostring(pcall(GameObject.Instantiate, nil))
        got[#got + 1] = "count " .. AddressableAssetManager.CountOf("UI/login")
        res:Unload(1, "login")
        got[#got + 1] = "count " .. AddressableAssetManager.CountOf("UI/login")
        res:LoadAsset(1, "none", nil, nil, function(a) got[#got + 1] = "failed " .. a end)
        ok, err = pcall(AddressableAssetManager.Release, "UI/login")
        got[#got + 1] = tostring(ok)
        list = ResourceUnitList()
        list:Add(1, "login", nil)
        list:BeginLoad()
        got[#got + 1] = tostring(list.AllResourcesLoadDone)
    )");
    engine.step(1.0 / 60);
    EXPECT_EQ(GameObject::find("login(Clone)"), nullptr) << "the script's copy went with its Destroy";
    auto r = lua.doString("return table.concat(got, '|')");
    EXPECT_EQ(*r[0].asText(),
              "UI/login|loaded login|copy login(Clone)|false|count 1|count 0|failed UI/none|false|false");
    AddressableAssetManager::Reset();
}

} // namespace
} // namespace zq
