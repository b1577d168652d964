/*
 * Runs short Lua scripts against the bound extension classes and checks both what the scripts
 * return and what changed on the C++ side. The fixture registers the engine, UI and media classes
 * before the extensions that take them as arguments. Scene objects are built in C++, handed to Lua
 * as globals, and inspected again after the script and after an engine step.
 */
#include "core/common/singleton_registry.h"
#include "core/extensions/lua/extensions_lua.h"
#include "core/extensions/zq_optimize_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/tween_manager.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/sliced_filled_image.h"

#include <lua.hpp>

#include <gtest/gtest.h>

namespace zq {

using ZqFw::ZqOptimizeMgr;
namespace {

struct ExtensionsLua : ::testing::Test {
    // The singletons are reset before and after each test, so a switch turned off by one script is
    // not seen by the next test.
    void SetUp() override {
        resetSingletons();
        registerEngineLua(s);
        registerUikitLua(s);
        registerMediaLua(s);
        registerExtensionsLua(s);
    }
    void TearDown() override { resetSingletons(); }
    void global(const char* name, const Value& v) {
        s.push(v);
        lua_setglobal(s.L(), name);
    }
    // Members are destroyed in reverse order, so the Lua state goes first, while the engine still
    // exists.
    Engine engine;
    lua::LuaState s;
};

TEST_F(ExtensionsLua, OptimizeSwitchesReadAndWrittenFromLua) {
    // The script joins all five switches into one value before it changes any, so the first result
    // shows the initial state. The second object is made after openFog was turned off on the
    // shared one, which proves that its values are not copied from there.
    auto r = s.doString(R"(
        local m = ZqOptimizeMgr.instance
        local all = tostring(m.openSceneShadow and m.openMultiLit and m.openPostProcess and m.openFog and m.openDebug)
        m.openFog = false
        m.openDebug = false
        local other = ZqOptimizeMgr()
        other.openMultiLit = false
        return all, tostring(ZqOptimizeMgr.instance.openFog), tostring(other.openFog),
               tostring(ZqOptimizeMgr.instance.openMultiLit)
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(*r[0].asText(), "true");
    EXPECT_EQ(*r[1].asText(), "false");
    EXPECT_EQ(*r[2].asText(), "true") << "a further instance starts with every switch on";
    EXPECT_EQ(*r[3].asText(), "true");
    // Reading through C++ shows that the script wrote to the shared object itself and not to a
    // copy.
    auto& m = ZqOptimizeMgr::Instance();
    EXPECT_FALSE(m.openFog);
    EXPECT_FALSE(m.openDebug);
    EXPECT_TRUE(m.openSceneShadow);
}

TEST_F(ExtensionsLua, ExtensionsFromLua) {
    TweenManager tm(engine);
    auto& root = GameObject::create("root");
    auto& child = GameObject::create("close_btn_1", &root.transform());
    GameObject::create("deep", &child.transform());
    auto& anim = root.addComponent<Animation>();
    anim.AddClip({"idle", 3.0f, WrapMode::Once});
    auto& bar = child.addComponent<SlicedFilledImage>();
    bar.fillAmount = 0;
    global("root", Value(root.transform().shared_from_this()));
    global("anim", Value(anim.shared_from_this()));
    global("bar", Value(bar.shared_from_this()));
    auto r = s.doString(R"(
        ZqEngExtension.ChangeLayer(root, 4)
        local c = ZqEngExtension.GetChildByPrefixName(root, "btn")
        local len = ZqEngExtension.PlayAnim(anim, "idle", 2, true, false)
        local fade = ZqEngExtension.CrossFade(anim, "idle", 1, false)
        local none = ZqEngExtension.PlayAnim(anim, "jump", false, false)
        local d = ZqEngExtension.DistanceSq(Vector3(0, 0, 0), Vector3(1, 2, 2), 0)
        seen = -1
        local t = ZqEngExtension.DOFillAmount(bar, 2, 1, function(v) seen = v end)
        ZqEngExtension.FromEx(t, 0.5, true)
        return len, fade, none, d, t.endValue, c == nil
    )");
    ASSERT_EQ(r.size(), 6u);
    // The idle clip lasts 3 s, so speed 2 gives 3 / 2 = 1.5, and the cross-fade at speed 1 gives
    // 3.
    EXPECT_DOUBLE_EQ(r[0].asNumber(), 1.5);
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 3);
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 0);
    // With height weight 0 the offset (1, 2, 2) counts only x and z: 1 + 4 = 5.
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 5);
    // The requested end of 2 is clamped to a full bar, 1.
    EXPECT_DOUBLE_EQ(r[4].asNumber(), 1);
    EXPECT_FALSE(r[5].asFlag(true));
    EXPECT_EQ(root.layer(), 4);
    EXPECT_EQ(child.layer(), 4);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
    // Only the two idle calls are recorded; the unknown clip "jump" returned 0 and left no entry.
    ASSERT_EQ(anim.plays().size(), 2u);
    EXPECT_TRUE(anim.plays()[1].crossFade);
    // One step covers the whole 1 s duration, so the bar goes from the 0.5 set by FromEx to its
    // end, and the callback replaces the initial -1 in seen.
    engine.step(1.0);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1);
    EXPECT_DOUBLE_EQ(s.doString("return seen")[0].asNumber(), 1);
}

} // namespace
} // namespace zq
