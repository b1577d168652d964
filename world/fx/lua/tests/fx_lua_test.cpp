/*
 * Drives the effect manager from Lua on packed test content: an effect is taken from the pool,
 * placed, adjusted, released, taken again and at last destroyed by force. The script body runs
 * twice, in the main chunk and in a coroutine, and both sets of results come back in one flat list
 * that is checked at two offsets. Component readers, content, resource manager and pool are set up
 * in that order before the script asks for an effect.
 */
#include "core/common/singleton_registry.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/render/templates/render_component_readers.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/fx/fx_component_readers.h"
#include "world/fx/lua/fx_lua.h"
#include "world/fx/zq_fx_mgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>


namespace zq {
namespace {

using AAM = AddressableAssetManager;

// The scripts take an effect from the pool, set it up, release it and take
// it again (the same record); the same script runs in the main chunk and
// inside a coroutine.
TEST(FxLua, ScriptsCreatePlaceReleaseAndReuseEffects) {
    resetSingletons();
    test_support::PackedContent content("fx_lua");
    content.add("FX/spark.prefab.json", R"({"name": "spark", "components": [{"type": "ZqFxBehaviour"}],
                                "children": [{"name": "core", "components": [{"type": "MeshRenderer"}]}]})");
    // The prefab above names two component types, MeshRenderer and ZqFxBehaviour; the readers for
    // both are registered before the content starts.
    registerRenderContent(content::TemplateComponentReaders::Instance());
    registerFxContent(content::TemplateComponentReaders::Instance());
    content.start();
    auto& main = GameObject::create("main");
    main.addComponent<ZqResMgr>();
    auto& pool = GameObject::create("pool", &main.transform());
    ZqPoolMgr::Instance().Init(&pool.transform());
    auto& hand = GameObject::create("hand");

    lua::LuaState s;
    registerEngineLua(s);
    registerFxLua(s);
    s.push(Value(hand.transform().shared_from_this()));
    lua_setglobal(s.L(), "hand");
    // The order of the entries in "seen" matters: the callback set on the first effect adds its
    // parameter 7, then the second creation's callback adds the name "spark". The lifetime is read
    // before the forced destroy. Afterwards fx.transRoot is tested although "again" was destroyed,
    // which holds because both variables stand for the same record.
    auto r = s.doString(R"(
        local function use()
            local seen = {}
            local fx = ZqFxMgr.Instance:CreateFxFromPool("spark")
            fx:SetCallback(function(info, param) seen[#seen + 1] = param end, 7)
            fx:SetParent(hand, Vector3(0, 1, 0), Vector3(0, 90, 0), 2)
            fx:SetOrderInLayer(3)
            fx:SetHighlight(true)
            fx:SetPlaySpeed(2)
            fx:Pause(); fx:Continue()
            fx:DoAlphaChange(0.5); fx:ClearTweenAction(); fx:RecoveryAlphaControl()
            fx:SetLayer(0); fx:SetActive(true)
            local loaded = fx.transRoot ~= nil and fx.transRoot.parent == hand
            local root = fx.transRoot
            ZqFxMgr.Instance:DestroyFx(fx)
            local again = ZqFxMgr.Instance:CreateFxFromPool("spark", -1, nil, function(i) seen[#seen + 1] = i.fxName end)
            local same = again.transRoot == root
            local lifeTime = fx.lifeTime
            ZqFxMgr.Instance:DestroyFx(again, true)
            ZqFxMgr.Instance:FixedUpdate()
            local made = ZqFxInfo()
            made:Init("x", -1, 2)
            return loaded, seen[1], seen[2], same, fx.releaseType, again.markAsDestroyed, made.fxName,
                   fx.transRoot == nil, lifeTime
        end
        local out = {use()}
        local co = coroutine.create(function() return use() end)
        local inside = {coroutine.resume(co)}
        for i = 1, #inside do out[#out + 1] = inside[i] end
        return unpack(out)
    )");
    // One call of use() returns 9 values, and coroutine.resume puts its success flag in front of
    // the second set: 9 + 1 + 9 = 19.
    ASSERT_EQ(r.size(), 19u);
    // The main chunk's results fill indices 0 to 8 and the coroutine's 10 to 18; index 9 is the
    // flag, checked after the loop.
    for (int base : {0, 10}) {
        SCOPED_TRACE(base ? "inside the coroutine" : "main chunk");
        EXPECT_TRUE(r[base + 0].asFlag()) << "loaded at once (held) and placed";
        EXPECT_DOUBLE_EQ(r[base + 1].asNumber(), 7);
        EXPECT_EQ(*r[base + 2].asText(), "spark");
        EXPECT_TRUE(r[base + 3].asFlag()) << "the same object came back from the pool";
        EXPECT_DOUBLE_EQ(r[base + 4].asNumber(), 2);
        EXPECT_FALSE(r[base + 5].asFlag(true));
        EXPECT_EQ(*r[base + 6].asText(), "x");
        EXPECT_TRUE(r[base + 7].asFlag()) << "destroyed by force";
        EXPECT_GT(r[base + 8].asNumber(), 40);
    }
    EXPECT_TRUE(r[9].asFlag()) << "the coroutine ran without an error";
    // After the forced destroys in both runs the count for the effect's address has to be back at
    // zero.
    EXPECT_EQ(AAM::CountOf("FX/spark"), 0);
    resetSingletons();
}

} // namespace
} // namespace zq
