/*
 * Runs one script through the Lua bindings from start to end: it loads a prefab through the pool,
 * places it, releases it and loads it again. The C++ side packs a single template into a temporary
 * directory, starts an engine and content system on it, and gives the script two transforms as
 * globals. The script hands back seven values, which are checked in the order it returns them.
 */
#include "core/common/singleton_registry.h"
#include "core/extensions/lua/extensions_lua.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/lua/uikit_lua.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/lua/prefabs_lua.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;
using AAM = AddressableAssetManager;

TEST(PrefabsLua, ScriptsLoadPlaceReleaseAndReuseThroughThePool) {
    resetSingletons();
    test_support::TempDir dir("prefabs_lua");
    fs::create_directories(dir / "src/Prefab");
    test_support::writeText(dir / "src/Prefab/box.prefab.json",
                            R"({"name": "box", "children": [{"name": "lid"}]})");
    // Packing comes first because the engine's streaming path and the content settings below both
    // point at the packed directory.
    tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string());
    Engine engine;
    engine.application().streamingAssetsPath = (dir / "pkg").string();
    content::ContentSystem cs({(dir / "pkg").string(), (dir / "persistent").string(), {}});
    AAM::Reset();
    cs.initialize();
    // A frame is run after initialize and before the script asks for a prefab.
    engine.step(0.5);
    auto& main = GameObject::create("main");
    main.addComponent<ZqResMgr>();
    auto& pool = GameObject::create("pool", &main.transform());
    auto& holder = GameObject::create("holder");

    lua::LuaState s;
    registerEngineLua(s);
    registerUikitLua(s);
    registerMediaLua(s);
    registerExtensionsLua(s);
    registerPrefabsLua(s);
    s.push(Value(pool.transform().shared_from_this()));
    lua_setglobal(s.L(), "pool");
    s.push(Value(holder.transform().shared_from_this()));
    lua_setglobal(s.L(), "holder");
    auto r = s.doString(R"(
        ZqPoolMgr.instance:Init(pool)
        local got = {}
        local info = ZqPrefabMgr.Instance:LoadPrefabFromPool("box", nil, function(i) got[#got + 1] = i.resName end)
        info:SetParent(holder, false, Vector3(1, 0, 0), Vector3(0, 0, 0), 1)
        info:SetLayer(6)
        local placed = info.transRoot.parent == holder
        ZqPrefabMgr.Instance:DestroyPrefab(info)
        local pooled = info.transRoot.parent == ZqPoolMgr.instance.transPoolPrefab
        local again = ZqPrefabMgr.Instance:LoadPrefabFromPool("box", nil, function(i) got[#got + 1] = "again" end)
        return #got, got[2], placed, pooled, rawequal(again, info) or again.transRoot == info.transRoot,
               info.releaseType, ZqPoolMgr.instance.transPoolCharacter.gameObject.activeSelf
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].asNumber(), 2);
    // Both loads append to got, the first the record's name and the second "again". A count of 2
    // with "again" in second place shows that a reuse calls the success callback too.
    EXPECT_EQ(*r[1].asText(), "again");
    EXPECT_TRUE(r[2].asFlag());
    EXPECT_TRUE(r[3].asFlag());
    // The script accepts either the same Lua value or the same transRoot, so the check does not
    // rest on how records are wrapped for Lua.
    EXPECT_TRUE(r[4].asFlag());
    // The record came from LoadPrefabFromPool, which marks it Recovery; the binding shows that as
    // the number 2.
    EXPECT_EQ(r[5].asNumber(), 2);
    // Init switches Character off, and the script reads that state back through the transform's
    // game object.
    EXPECT_FALSE(r[6].asFlag(true));
    EXPECT_EQ(ZqPoolMgr::Instance().transPoolPrefab->parent(), &pool.transform());
    // The second load was not followed by SetParent, so the box is still under the pool's Prefab
    // root and the holder has no such child.
    Transform* box = holder.transform().find("box");
    EXPECT_EQ(box, nullptr) << "reused but not yet placed again";
    // The resets run while engine and cs still exist, as those locals are destroyed only at the
    // closing brace.
    AAM::Reset();
    resetSingletons();
}

} // namespace
} // namespace zq
