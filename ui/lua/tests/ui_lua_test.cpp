#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/slider.h"
#include "platform/ui/tests/ui_builder.h"
#include "ui/lua/ui_lua.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

class UiLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        registerEngineLua(s);
        registerUikitLua(s);
        registerUiLua(s);
    }
    void TearDown() override { resetSingletons(); }
    Engine engine;
    lua::LuaState s;
};

TEST_F(UiLuaTest, InitConfigReadsTheScriptsWindowList) {
    auto& mgr = GameObject::create("ui_root").addComponent<ZqUIMgr>();
    // Inside a routine, as the scripts' start-up runs: the list is read on its thread.
    s.doString(R"(
        coroutine.wrap(function()
        ZqUIMgr.Instance:InitConfig({
            { name = 'OnlyName' },
            { name = 'Shop', layer = 1.9, uiSize = -0.5, effectIn = 1e300, effectOut = 0/0,
              overrideSortingOrder = -1e300, hideOtherWhenOpen = true, forbidOtherUITouch = false,
              needBlurBg = true, asyncLoad = 'yes' },
            { name = 'Twice', layer = 2 },
            { name = 'Twice', layer = 4 },
        })
        end)()
        ZqUIMgr.Instance.isOpenUIAdaptive = true
    )");
    auto& cfg = ZqUIConfig::Instance();
    auto only = cfg.Find("OnlyName");
    ASSERT_TRUE(only);
    EXPECT_EQ(only->layer, 3);
    EXPECT_EQ(only->uiSize, -1);
    EXPECT_EQ(only->effectIn, 0);
    EXPECT_TRUE(only->forbidOtherUITouch);
    EXPECT_FALSE(only->hideOtherWhenOpen);
    auto shop = cfg.Find("Shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->layer, 1);
    EXPECT_EQ(shop->uiSize, 0);
    EXPECT_EQ(shop->effectIn, 2147483647);
    EXPECT_EQ(shop->effectOut, 0); // not finite: missing
    EXPECT_EQ(shop->overrideSortingOrder, -2147483647 - 1);
    EXPECT_TRUE(shop->hideOtherWhenOpen);
    EXPECT_FALSE(shop->forbidOtherUITouch);
    EXPECT_TRUE(shop->needBlurBg);
    EXPECT_FALSE(shop->asyncLoad); // not a boolean: missing
    EXPECT_EQ(cfg.Find("Twice")->layer, 4);
    EXPECT_TRUE(mgr.isOpenUIAdaptive);
    EXPECT_EQ(s.doString("return ZqUIMgr.Get_TOP_SORTING_ORDER()")[0].asInteger(), 200);
    EXPECT_EQ(*s.doString("return ZqUIMgr.Instance.transUIRoot.name")[0].asText(), "ui_root");
    EXPECT_THROW(s.doString("ZqUIMgr.Instance:InitConfig(3)"), lua::LuaError);
}

TEST_F(UiLuaTest, ListenerFieldsTakeScriptFunctions) {
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    auto& go = node("Pad", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}).gameObject();
    go.addComponent<Image>();
    auto& sgo = node("Bar", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {0, 500}).gameObject();
    sgo.addComponent<Image>();
    auto& slider = sgo.addComponent<Slider>();
    int templateCalls = 0;
    slider.onValueChanged.AddListener([&](float) { ++templateCalls; });
    s.doString(R"(
        got = {}
        local l = ZqLuaEventTriggerListener.GetListener(GameObject.Find('Root/Pad'))
        l.onPointerClick = function(go, e) got[#got+1] = 'click:' .. go.name .. ':' .. e.position.x end
        l.onPointerDown = function(go, e) got[#got+1] = 'down' end
        l.onVanlueChanged = function() got[#got+1] = 'never' end
        local bar = GameObject.Find('Root/Bar'):GetComponent('Slider')
        ZqLuaEventTriggerListener.AddSliderOnValueChanged(bar, function(v) got[#got+1] = 'first' end)
        ZqLuaEventTriggerListener.AddSliderOnValueChanged(bar, function(v) got[#got+1] = 'slider:' .. v end)
        assert(ZqLuaEventTriggerListener.GetListener(GameObject.Find('Root/Pad').transform) == l)
    )");
    es.Click({540, 960});
    s.doString("ZqLuaEventTriggerListener.RemoveAllListenerOnPointerClick("
               "ZqLuaEventTriggerListener.GetListener(GameObject.Find('Root/Pad')))");
    es.Click({540, 960});
    slider.setValue(0.5f);
    EXPECT_EQ(templateCalls, 0);
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(), "down,click:Pad:540,down,slider:0.5");
}

} // namespace
} // namespace zq
