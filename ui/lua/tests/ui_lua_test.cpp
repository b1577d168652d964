/*
 * Drives the Lua bindings of the window framework from script snippets and checks the outcome from
 * C++. Scripts reach C++ objects through GameObject.Find or ZqUIMgr.Instance and leave their
 * results in Lua globals, which later doString calls return; those globals last as long as the
 * fixture's state, so the chunks of one test build on each other. Some steps are run inside a
 * coroutine as well, because a binding is then called with the coroutine's own lua_State instead
 * of the main one and must read its arguments from there.
 */
#include "core/common/singleton_registry.h"
#include "core/events/lua/events_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/slider.h"
#include "platform/ui/tests/ui_builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "resources/assets/lua/assets_lua.h"
#include "resources/assets/resource_unit_list.h"
#include "ui/lua/ui_lua.h"
#include "ui/zq_ui_base.h"
#include "ui/zq_ui_instance.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

// The members exist before SetUp runs, so the registrations have an engine to work with. The Lua
// state is declared after the engine and so is destroyed before it, which releases what the
// scripts still hold while the engine is alive.
class UiLuaTest : public ::testing::Test {
protected:
    // The reset comes first so that no instance of an earlier test is found by this one. The
    // window classes are registered last, since they name base and argument types that the earlier
    // calls register.
    void SetUp() override {
        resetSingletons();
        registerEngineLua(s);
        registerUikitLua(s);
        registerEventsLua(s);
        registerAssetsLua(s);
        registerUiLua(s);
    }
    void TearDown() override { resetSingletons(); }
    Engine engine;
    lua::LuaState s;
};

// Hands over a list with missing keys, fractions, huge numbers, a NaN, a wrong type and a repeated
// name, and checks what the configuration makes of each.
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
    // This entry gives no key but its name, so the values here are the configuration's defaults.
    // Note that layer, uiSize and forbidOtherUITouch do not default to zero or false.
    EXPECT_EQ(only->layer, 3);
    EXPECT_EQ(only->uiSize, -1);
    EXPECT_EQ(only->effectIn, 0);
    EXPECT_TRUE(only->forbidOtherUITouch);
    EXPECT_FALSE(only->hideOtherWhenOpen);
    auto shop = cfg.Find("Shop");
    ASSERT_TRUE(shop);
    // Fractions are cut toward zero: 1.9 becomes 1 and -0.5 becomes 0, where rounding down would
    // give -1, the value of an absent uiSize.
    EXPECT_EQ(shop->layer, 1);
    EXPECT_EQ(shop->uiSize, 0);
    // Numbers too large for an int end at its limits instead of wrapping: 1e300 gives the largest
    // int, -1e300 the smallest.
    EXPECT_EQ(shop->effectIn, 2147483647);
    EXPECT_EQ(shop->effectOut, 0); // not finite: missing
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign is applied only after the literal is read.
    EXPECT_EQ(shop->overrideSortingOrder, -2147483647 - 1);
    EXPECT_TRUE(shop->hideOtherWhenOpen);
    EXPECT_FALSE(shop->forbidOtherUITouch);
    EXPECT_TRUE(shop->needBlurBg);
    EXPECT_FALSE(shop->asyncLoad); // not a boolean: missing
    // With a repeated name the later entry wins: layer 2 comes first, layer 4 stays.
    EXPECT_EQ(cfg.Find("Twice")->layer, 4);
    EXPECT_TRUE(mgr.isOpenUIAdaptive);
    // A read-only property, not a function.
    EXPECT_EQ(s.doString("return ZqUIMgr.Get_TOP_SORTING_ORDER")[0].asInteger(), 200);
    // The same read from a coroutine has to give the same value as on the main thread.
    EXPECT_EQ(s.doString("return coroutine.wrap(function() return ZqUIMgr.Get_TOP_SORTING_ORDER end)()")[0]
                  .asInteger(),
              200);
    // Assigning to the static property raises a Lua error, which doString turns into a C++
    // exception.
    EXPECT_THROW(s.doString("ZqUIMgr.Get_TOP_SORTING_ORDER = 1"), lua::LuaError);
    // No script has assigned transUIRoot; it already refers to the object the manager was added
    // to.
    EXPECT_EQ(*s.doString("return ZqUIMgr.Instance.transUIRoot.name")[0].asText(), "ui_root");
    // A number in place of the table is refused as an argument error.
    EXPECT_THROW(s.doString("ZqUIMgr.Instance:InitConfig(3)"), lua::LuaError);
}

// Checks two ways of hooking up a script function: handler fields of a listener, fired by clicks
// through the event system, and a slider's value-changed event.
TEST_F(UiLuaTest, ListenerFieldsTakeScriptFunctions) {
    // The screen size fixes where to click: its centre is (540, 960), where Pad is placed. Bar is
    // offset by 500 units, out of the way of the clicks.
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
    // Stands for a listener that was on the slider before the scripts came. Its count must stay 0,
    // because adding a script function replaces the listeners already there.
    slider.onValueChanged.AddListener([&](float) { ++templateCalls; });
    // 'first' must not show up later, since the second Add call replaces it. 'never' is there to
    // show that neither the clicks nor the slider raise onVanlueChanged. The closing assert proves
    // that asking by transform finds the listener made for the object instead of adding a second
    // one.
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
    // Only the click handler is removed, so the next click must still report the press.
    s.doString("ZqLuaEventTriggerListener.RemoveAllListenerOnPointerClick("
               "ZqLuaEventTriggerListener.GetListener(GameObject.Find('Root/Pad')))");
    es.Click({540, 960});
    slider.setValue(0.5f);
    EXPECT_EQ(templateCalls, 0);
    // The first click gives down and click, the second only down, and the slider then reports 0.5
    // to the last function added.
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(), "down,click:Pad:540,down,slider:0.5");
}

// Every field of a record the scripts make, read and written, on the main
// chunk and inside a coroutine.
TEST_F(UiLuaTest, ScriptsMakeWindowRecordsAndReachEveryField) {
    // Only Shop is configured. Its asyncLoad shows that a record made by a script picks up the
    // configured value, before fill overwrites it with false.
    ZqUIConfigEntry shop;
    shop.name = "Shop";
    // The pair means given and value: the first true marks the key as present, the second is its
    // setting.
    shop.asyncLoad = {true, true};
    ZqUIConfig::Instance().InitConfig({shop});
    auto& root = GameObject::create("Shop");
    root.addComponent<Canvas>();
    auto& main = GameObject::create("Main", &root.transform());
    main.addComponent<CanvasGroup>();
    // fill writes the fields and reads them back into one comma-separated string, so the main
    // chunk and the coroutine can be compared by text. Assigning sub.notReadyCallback to itself
    // checks that a callback read from a record is accepted as one again.
    s.doString(R"(
        function fill(r)
            local root = GameObject.Find('Shop')
            r.uiParam = 42
            r.transRoot = root.transform
            r.canvasRoot = root:GetComponent('Canvas')
            r.transMain = root.transform:Find('Main')
            r.canvasGroupRoot = root.transform:Find('Main'):GetComponent('CanvasGroup')
            r.sortingOrder = 60
            r.isLoading, r.isDestroying, r.isSleep, r.markAsAlwaysHide = true, true, true, true
            r.triggerdResourceNotReadyWaiting, r.asyncLoad = true, false
            local p = ZqUIProperty()
            p.layer = 1
            r.uiProperty = p
            r.loadFailCallback = function(path) failed = path end
            r.isActive = false
            return table.concat({r.uiName, tostring(r.uiParam), r.transRoot.gameObject.name,
                                 tostring(r.canvasRoot.sortingOrder), r.transMain.gameObject.name,
                                 tostring(r.canvasGroupRoot.blocksRaycasts), r.sortingOrder,
                                 tostring(r.isLoading), tostring(r.isDestroying), tostring(r.isActive),
                                 tostring(r.isSleep), tostring(r.markAsAlwaysHide), tostring(r.isSubUI),
                                 tostring(r.triggerdResourceNotReadyWaiting), tostring(r.asyncLoad),
                                 r.uiProperty.layer, tostring(r.notReadyCallback ~= nil),
                                 tostring(r.loadFailCallback ~= nil)}, ',')
        end
        local shop = ZqUIInstance('Shop')
        configuredAsync = shop.asyncLoad       -- copied from the configuration
        made = fill(shop)
        inside = coroutine.wrap(function()
            local sub = ZqUIInstance('Bag', 'p', true, function(p) notReady = p end, nil, nil)
            sub.notReadyCallback = sub.notReadyCallback
            return fill(sub)
        end)()
        record = shop
    )");
    EXPECT_TRUE(s.doString("return configuredAsync")[0].asFlag());
    // The thirteenth item is isSubUI, the one flag fill leaves alone: false here, true for Bag,
    // whose constructor got true. The seventeenth is true although no not-ready function was
    // passed for Shop, because a record starts with a default one.
    EXPECT_EQ(*s.doString("return made")[0].asText(),
              "Shop,42,Shop,0,Main,true,60,true,true,false,true,true,false,true,false,1,true,true");
    // The third item is Shop here too, since fill gives both records the same root object.
    EXPECT_EQ(*s.doString("return inside")[0].asText(),
              "Bag,42,Shop,0,Main,true,60,true,true,false,true,true,true,true,false,1,true,true");
    EXPECT_TRUE(root.activeSelf()) << "the field is only stored; SetActive shows and hides the root";
    // The record is copied out as a shared pointer, so it outlives the pop. The check comes after
    // the pop so that a failure cannot leave the stack unbalanced.
    lua_getglobal(s.L(), "record");
    auto rec = lua::Stack<ZqUIInstancePtr>::get(s.L(), -1);
    lua_pop(s.L(), 1);
    ASSERT_TRUE(rec);
    // Called from C++, the stored callback runs the Lua function that fill assigned, which puts
    // the path into the global failed.
    rec->loadFailCallback("UI/Shop");
    EXPECT_EQ(*s.doString("return failed")[0].asText(), "UI/Shop");
    s.doString("record:SetActive(false)");
    EXPECT_FALSE(root.activeSelf());
    s.doString("record:SetActive(true)");
    EXPECT_TRUE(root.activeSelf());
}

// A window base with hooks of its own, as the Lua behaviour has.
struct Recorder : ZqUIBase {
    // This name is what GetComponent('Recorder') looks up. No Lua class is bound for Recorder
    // itself, so what scripts reach on it are the members of ZqUIBase and Component.
    const char* typeName() const override { return "Recorder"; }
    std::vector<std::string> calls;
    // SleepUI and AwakeUI lead to these overrides; the order of entries in calls shows the order
    // in which the scripts' calls arrived.
    void DoSleepUI() override { calls.push_back("sleep"); }
    void DoAwakeUI() override { calls.push_back("awake"); }
    void AddPreloadResource() override { calls.push_back("preload"); }
};

TEST_F(UiLuaTest, TheWindowBaseMembersTheScriptsReach) {
    auto& go = GameObject::create("Bag");
    go.addComponent<Canvas>();
    auto& b = go.addComponent<Recorder>();
    // Keeps the list the component starts with, so that its content can still be checked after the
    // script has put another list in its place.
    auto first = b.PreloadResourceList;
    s.doString(R"(
        local b = GameObject.Find('Bag'):GetComponent('Recorder')
        b:SleepUI()
        b:AwakeUI()
        b:AddPreloadResource()
        b:SetParam('gift')
        record = ZqUIInstance('Bag')
        b:SetCallback(function(r) done = r.uiName end, record)
        canvasSorting = b.canvasRoot.sortingOrder
        assert(b.PreloadResourceCor == nil)
        b.PreloadResourceCor = 7
        cor = b.PreloadResourceCor
        own = ResourceUnitList()
        coroutine.wrap(function()
            local list = b.PreloadResourceList
            list:Add(ResourceUnit.Get(1, 'login', b.gameObject))
            counted = b.PreloadResourceList.AllResourceCount
            b.PreloadResourceList = own
        end)()
    )");
    // The three calls came through members bound on ZqUIBase, yet the overrides of Recorder ran.
    EXPECT_EQ(b.calls, (std::vector<std::string>{"sleep", "awake", "preload"}));
    EXPECT_EQ(*b.uiParam.asText(), "gift");
    ASSERT_TRUE(b.onLoadDone);
    // Passing the stored record to the stored callback reaches the script's function, which copies
    // the record's uiName, Bag, into done.
    b.onLoadDone(b.uiInstance);
    EXPECT_EQ(*s.doString("return done")[0].asText(), "Bag");
    EXPECT_EQ(s.doString("return canvasSorting")[0].asInteger(), 0);
    EXPECT_EQ(s.doString("return cor")[0].asInteger(), 7);
    EXPECT_EQ(b.PreloadResourceCor.id(), 7u);
    // The unit added by the script is in the list taken beforehand, so the property hands out the
    // list itself and not a copy.
    EXPECT_EQ(first->AllResourceCount, 1);
    EXPECT_EQ(s.doString("return counted")[0].asInteger(), 1);
    EXPECT_NE(b.PreloadResourceList, first) << "the scripts' own list replaced the pooled one";
    // Only whole numbers can name a routine, so 1.5 is refused and the assignment throws.
    EXPECT_THROW(s.doString("GameObject.Find('Bag'):GetComponent('Recorder').PreloadResourceCor = 1.5"),
                 lua::LuaError);
    // The number 7 names no routine that was started here, so the handle is emptied before
    // ClearPreloadResource, which would otherwise try to stop it.
    s.doString("GameObject.Find('Bag'):GetComponent('Recorder').PreloadResourceCor = nil");
    s.doString("GameObject.Find('Bag'):GetComponent('Recorder'):ClearPreloadResource()");
    // Clearing lets go of both the list and the routine handle, and counts one returned list
    // although the list held was the script's own.
    EXPECT_FALSE(b.PreloadResourceList);
    EXPECT_FALSE(b.PreloadResourceCor);
    EXPECT_EQ(b.preloadListsReturned(), 1);
    EXPECT_EQ(s.doString("return own.AllResourceCount")[0].asInteger(), 0);
}

// Every handler of the listener raised by a script with data of its own; the
// fields added to and removed from.
TEST_F(UiLuaTest, EveryListenerHandlerAndTheAddAndRemoveForms) {
    // A bare object is enough: the script calls the handler methods itself, so neither an event
    // system nor anything to click on is needed.
    GameObject::create("Pad");
    // Fields and methods differ only in the case of their first letter: calling OnDrag must run
    // what was assigned to onDrag. Each closure writes its own field name, so a method wired to
    // the wrong field would show up in the result.
    s.doString(R"(
        got = {}
        local l = ZqLuaEventTriggerListener.GetListener(GameObject.Find('Pad'))
        local pointer = {'onBeginDrag', 'onDrag', 'onEndDrag', 'onPointerEnter', 'onPointerExit',
                         'onPointerDown', 'onPointerUp', 'onPointerClick', 'onInitializePotentialDrag',
                         'onDrop', 'onScroll'}
        local base = {'onUpdateSelected', 'onSelect', 'onDeselect', 'onSubmit', 'onCancel'}
        for _, f in ipairs(pointer) do
            l[f] = function(go, e) got[#got + 1] = f .. ':' .. go.name .. ':' .. e.position.x end
        end
        for _, f in ipairs(base) do
            l[f] = function(go, e) got[#got + 1] = f .. ':' .. tostring(e.used) end
        end
        l.onMove = function(go, e) got[#got + 1] = 'onMove:' .. e.moveVector.y end
        local p = PointerEventData()
        p.position = Vector2(3, 4)
        local b = BaseEventData()
        local a = AxisEventData()
        a.moveVector = Vector2(0, -1)
        for _, h in ipairs({'OnBeginDrag', 'OnDrag', 'OnEndDrag', 'OnPointerEnter', 'OnPointerExit',
                            'OnPointerDown', 'OnPointerUp', 'OnPointerClick', 'OnInitializePotentialDrag',
                            'OnDrop', 'OnScroll'}) do
            l[h](l, p)
        end
        for _, h in ipairs({'OnUpdateSelected', 'OnSelect', 'OnDeselect', 'OnSubmit', 'OnCancel'}) do
            l[h](l, b)
        end
        l:OnMove(a)
    )");
    // The order is that of the calls: eleven pointer handlers with x = 3, five plain ones whose
    // fresh data is not yet used, then the move with y = -1.
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(),
              "onBeginDrag:Pad:3,onDrag:Pad:3,onEndDrag:Pad:3,onPointerEnter:Pad:3,onPointerExit:Pad:3,"
              "onPointerDown:Pad:3,onPointerUp:Pad:3,onPointerClick:Pad:3,onInitializePotentialDrag:Pad:3,"
              "onDrop:Pad:3,onScroll:Pad:3,onUpdateSelected:false,onSelect:false,onDeselect:false,"
              "onSubmit:false,onCancel:false,onMove:-1");

    // Added to and removed from, also inside a routine.
    s.doString(R"(
        got = {}
        local l = ZqLuaEventTriggerListener.GetListener(GameObject.Find('Pad'))
        local function a(go) got[#got + 1] = 'a' end
        local function b(go) got[#got + 1] = 'b' end
        l.onPointerClick = nil
        l.onPointerClick = l.onPointerClick + PointerEventDelegate(a)
        coroutine.wrap(function() l.onPointerClick = l.onPointerClick + b end)()
        l:OnPointerClick(PointerEventData())
        l.onPointerClick = l.onPointerClick - a
        l:OnPointerClick(PointerEventData())
        coroutine.wrap(function() l.onPointerClick = l.onPointerClick - b end)()
        l:OnPointerClick(PointerEventData())
        cleared = l.onPointerClick == nil
        l.onSelect = l.onSelect + BaseEventDelegate(function() got[#got + 1] = 'sel' end)
        l.onMove = nil
        l.onMove = l.onMove + AxisEventDelegate(function() got[#got + 1] = 'move' end)
        l:OnSelect(BaseEventData())
        l:OnMove(AxisEventData())
    )");
    // The first click runs a and b, the second only b, the third nothing. a was added wrapped in a
    // PointerEventDelegate and removed as a plain function, so the two count as the same handler.
    // onSelect still runs its earlier handler before the new one, while onMove was set to nil
    // first and runs only the new one.
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(), "a,b,b,onSelect:false,sel,move");
    // Once its last handler is removed, a field reads as nil again.
    EXPECT_TRUE(s.doString("return cleared")[0].asFlag());
}

} // namespace
} // namespace zq
