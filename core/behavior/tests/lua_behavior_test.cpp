/*
 * Checks the load and start order of ZqLuaBehavior, its wait for preloads, the shared class tables
 * and the name parsing, then the control events and the template reader. The fixture gives each
 * test a started Lua host whose files come from a map. Scripts and C++ callbacks append to one
 * global list, and calls() joins and empties it, so a comparison covers just what happened since
 * the previous one. Time passes through engine.step, which lets a test look at a window between
 * its creation and its start.
 */
#include "core/behavior/zq_lua_behavior.h"
#include "core/behavior/zq_lua_behavior_reader.h"
#include "core/behavior/zq_lua_event.h"
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/events/lua/events_lua.h"
#include "core/lua/lua_manager.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_delegate.h"
#include "platform/ui/button.h"
#include "platform/ui/lua/uikit_lua.h"
#include "ui/lua/ui_lua.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/testing/temp_dir.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/lua/assets_lua.h"
#include "resources/assets/resource_unit_list.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/pools/zq_object_pool.h"
#include "tools/contentpack/content_packer.h"

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zq {
namespace {

// A class whose every lifecycle function notes its name in calls.
constexpr const char* kWindowClass = R"(
Demo = Demo or {}
Demo.__index = Demo
calls = calls or {}
local function note(s) calls[#calls + 1] = s end
function Demo.New() note('New') return setmetatable({}, Demo) end
function Demo:SetParam(p) note('SetParam:' .. tostring(p[1])) end
function Demo:AddPreloadResource()
    note('AddPreloadResource')
    for _, r in ipairs(preload or {}) do
        self.preloadResourceList:Add(ResourceUnit.Get(r[1], r[2], self.gameObject))
    end
end
function Demo:DoInit() note('DoInit') end
function Demo:DoEnable() note('DoEnable') end
function Demo:DoDisable() note('DoDisable') end
function Demo:DoAwakeUI() note('DoAwakeUI') end
function Demo:DoSleepUI() note('DoSleepUI') end
function Demo:OnFinishedCreateUI() note('OnFinishedCreateUI') end
function Demo:DoDestroy() note('DoDestroy') end
)";

// Base of the window and control event tests: an engine, a Lua host with the bindings registered,
// a resource manager and the file map. Tests that preload call openContent themselves before they
// make a window.
class LuaBehaviorTest : public ::testing::Test {
protected:
    // Static state is emptied first: a class count left by an earlier test would keep the class
    // table from being cleared with its last window. The host comes next, as the registrations
    // work on its state, and Main.lua must be in the map before the step that starts it.
    void SetUp() override {
        resetSingletons();
        ZqLuaEvent::ClearBtnClick();
        ZqLuaBehavior::dicRefCount().clear();
        GameObject& root = GameObject::create("main");
        host = &root.addComponent<LuaManager>();
        // Looks into files at the time of each load, so entries added after this line are found
        // too.
        host->luaState->setFileLoader([this](const std::string& name) -> std::optional<std::string> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        registerEngineLua(*host->luaState);
        registerUikitLua(*host->luaState);
        registerEventsLua(*host->luaState);
        registerAssetsLua(*host->luaState);
        registerUiLua(*host->luaState);
        files["Main.lua"] = "";
        files["ui/Demo"] = kWindowClass;
        // This class sits inside the table Main, so its window needs the colon form of the name.
        // Its instances are plain tables that have nothing but kind.
        files["ui/Shop"] = "Main = Main or {} Main.Shop = { New = function() return { kind = 'shop' } end }";
        res = &root.addComponent<ZqResMgr>();
        // Noted with the object's name, as in 1018:Bag, which shows where the event falls among
        // the Lua functions.
        ZqEventMgr::Instance().Register(
            ZqEventType::CORE_CREATE_UI_EFFECT_FINISHED,
            EventObjectHandler::from([this](const Value& v) { note("1018:" + v.toString()); }));
        engine.step(0.02f); // the host's start
    }
    void TearDown() override {
        ZqLuaEvent::ClearBtnClick();
        resetSingletons();
        AddressableAssetManager::Reset();
    }
    // The fixture's content (the character's bundle on a file "CDN", so its
    // template arrives some frames later), for windows that preload.
    void openContent() {
        tools::PackOptions o;
        o.remoteLoadPath = "file://" + (dir / "cdn").string();
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "pkg").string(), o);
        // Packed twice from the same source: pkg plays the installed files, cdn the place
        // remoteLoadPath points at.
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "cdn").string(), o);
        engine.application().streamingAssetsPath = (dir / "pkg").string();
        engine.application().persistentDataPath = (dir / "persistent").string();
        content = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "persistent").string(), {}});
        AddressableAssetManager::Reset();
        content->initialize();
        engine.step(0.02f);
    }
    // Notes a C++ side call in the scripts' own record, so one list keeps the order.
    void note(const std::string& s) {
        lua_State* L = state().L();
        lua_getglobal(L, "calls");
        // Until a window class has run there is no such table, and the note is dropped.
        if (lua_istable(L, -1)) {
            lua_pushlstring(L, s.data(), s.size());
            // With the string on top the table is at -2, and the free index is its length plus
            // one: after two notes this is number 3. rawseti pops the string, so one pop is left
            // for the table.
            lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
        }
        lua_pop(L, 1);
    }
    lua::LuaState& state() { return *host->luaState; }
    std::string calls() {
        // The class's note function looks calls up as a global each time, so it goes on writing
        // into the new table. With no table yet the result is an empty string.
        auto r = state().doString("local c = table.concat(calls or {}, ',') calls = {} return c");
        return *r[0].asText();
    }
    // A window object with a canvas and the behaviour; the behaviour loads
    // at creation (auto run) and starts in the next frame.
    ZqLuaBehavior& window(const std::string& name, const std::string& file = "ui/Demo") {
        // The list keeps the shared pointer, so the template stays alive behind the reference g.
        GameObject& g = *templates.emplace_back(GameObject::createTemplate(name));
        g.addComponent<Canvas>();
        // Set on the template, so the copy already has its file name when its creation loads the
        // class.
        g.addComponent<ZqLuaBehavior>().luaFile = file;
        GameObject& live = instantiate(g);
        // A copy is named with "(Clone)" at the end. The plain name has to be set before the next
        // step, because the start compares it with "Root" and sends it with the event.
        live.setName(name);
        return *live.getComponent<ZqLuaBehavior>();
    }

    // Declared before the content and the templates, so it is destroyed after them.
    Engine engine;
    test_support::TempDir dir{"lua_behavior"};
    std::unique_ptr<content::ContentSystem> content;
    LuaManager* host = nullptr;
    ZqResMgr* res = nullptr;
    std::map<std::string, std::string> files;
    std::vector<std::shared_ptr<GameObject>> templates;
};

TEST_F(LuaBehaviorTest, EmptyPreloadCallOrder) {
    ZqLuaBehavior& b = window("Bag");
    // Early enough although the window exists already: uiParam is read by the start, one step
    // later.
    b.uiParam = Value(7);
    b.onLoadDone = [&](const ZqUIInstancePtr&) { note("callback"); };
    // Creation has loaded the file and made the instance, nothing more.
    EXPECT_EQ(calls(), "New");
    engine.step(0.02f);
    // Nothing to preload means nothing to wait for, so SetParam through the callback all fall into
    // one step.
    EXPECT_EQ(calls(), "SetParam:7,AddPreloadResource,DoInit,DoEnable,OnFinishedCreateUI,1018:Bag,callback");
    EXPECT_TRUE(b.hasInit);
    // Once started, each switch reaches the script again, off as DoDisable and on as DoEnable.
    b.gameObject().setActive(false);
    b.gameObject().setActive(true);
    b.SleepUI();
    b.AwakeUI();
    // The window is active when it is destroyed, so DoDisable comes ahead of DoDestroy.
    destroyImmediate(b.gameObject());
    EXPECT_EQ(calls(), "DoDisable,DoEnable,DoSleepUI,DoAwakeUI,DoDisable,DoDestroy");
}

TEST_F(LuaBehaviorTest, PreloadOfSomeFramesKeepsTheCanvasOff) {
    openContent();
    // A global that the class's AddPreloadResource reads; each pair holds the first two arguments
    // of ResourceUnit.Get.
    state().doString("preload = {{1, 'login'}, {7, 'hero'}}");
    // Built by hand instead of through window(), so the copy keeps the name Shop(Clone), which the
    // event then carries.
    GameObject& g = *templates.emplace_back(GameObject::createTemplate("Shop"));
    g.addComponent<Canvas>();
    g.addComponent<ZqLuaBehavior>().luaFile = "ui/Demo";
    GameObject& live = instantiate(g);
    auto& b = *live.getComponent<ZqLuaBehavior>();
    // Drops the New noted at creation.
    calls();
    engine.step(0.02f);
    // No parameter was set, hence nil. The start stops after the list is filled, as one of the two
    // units is not loaded yet, and the canvas is off by the end of this step.
    EXPECT_EQ(calls(), "SetParam:nil,AddPreloadResource");
    EXPECT_FALSE(b.canvasRoot->enabled());
    ASSERT_EQ(b.PreloadResourceList->AllResourceCount, 2);
    EXPECT_FALSE(b.PreloadResourceList->AllResourcesLoadDone()) << "the character needs a download";
    std::string c;
    int waited = 0;
    // Ends at the first step that notes anything, or after 30. In each silent step before that the
    // canvas must still be off.
    for (; waited < 30 && c.empty(); ++waited) {
        engine.step(0.02f);
        c = calls();
        if (c.empty()) {
            EXPECT_FALSE(b.canvasRoot->enabled()) << "frame " << waited;
        }
    }
    // The remaining start calls arrive together in the step in which the wait ends.
    EXPECT_EQ(c, "DoInit,DoEnable,OnFinishedCreateUI,1018:Shop(Clone)");
    EXPECT_TRUE(b.canvasRoot->enabled());
    EXPECT_TRUE(b.PreloadResourceList->AllResourcesLoadDone());
    EXPECT_TRUE(b.PreloadResourceList->ResourceUnits[1]->Loaded());
}

// What a window preloaded goes when the window goes: the templates are given
// back, the units and the list return to their pools.
TEST_F(LuaBehaviorTest, ADestroyedWindowGivesItsPreloadBackAndItsUnitsToThePool) {
    openContent();
    // Emptied so that the idle counts at the end come from this window: two units and one list.
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
    ZqFw::ZqObjectPool<Core::ResourceUnitList>::Clear();
    state().doString("preload = {{1, 'login'}, {7, 'hero'}}");
    ZqLuaBehavior& b = window("Shop");
    // hasInit is set as soon as the preload routine has been started, so it does not say that
    // loading is over; the second loop waits for that.
    for (int i = 0; i < 30 && !b.hasInit; ++i) engine.step(0.02f);
    for (int i = 0; i < 30 && !b.PreloadResourceList->AllResourcesLoadDone(); ++i) engine.step(0.02f);
    ASSERT_TRUE(b.PreloadResourceList->AllResourcesLoadDone());
    EXPECT_EQ(AddressableAssetManager::CountOf("UI/login"), 1);
    EXPECT_EQ(AddressableAssetManager::CountOf("Character/hero"), 1);
    destroyImmediate(b.gameObject());
    // The holds go from 1 to 0 within destroyImmediate, without a further step.
    EXPECT_EQ(AddressableAssetManager::CountOf("UI/login"), 0);
    EXPECT_EQ(AddressableAssetManager::CountOf("Character/hero"), 0);
    state().collectGarbage(); // the handles the script made of them
    state().collectGarbage();
    EXPECT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnit>::IdleCount(), 2u);
    EXPECT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnitList>::IdleCount(), 1u);
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
    ZqFw::ZqObjectPool<Core::ResourceUnitList>::Clear();
}

TEST_F(LuaBehaviorTest, DestroyDuringPreloadGivesNoDoInit) {
    openContent();
    state().doString("preload = {{7, 'hero'}}");
    GameObject& g = *templates.emplace_back(GameObject::createTemplate("Shop"));
    g.addComponent<ZqLuaBehavior>().luaFile = "ui/Demo";
    GameObject& live = instantiate(g);
    engine.step(0.02f);
    calls();
    // The hold counts from the request on, though the template has not arrived.
    EXPECT_EQ(AddressableAssetManager::CountOf("Character/hero"), 1);
    // Destroyed in the middle of the wait: DoDestroy stops the routine, so the 20 steps that
    // follow bring no DoInit. The script still gets DoDisable, although its DoEnable had not run.
    destroyImmediate(live);
    for (int i = 0; i < 20; ++i) engine.step(0.02f);
    EXPECT_EQ(calls(), "DoDisable,DoDestroy");
    EXPECT_EQ(AddressableAssetManager::CountOf("Character/hero"), 0) << "given back when it arrived";
}

TEST_F(LuaBehaviorTest, RootGetsNoFinishNorEvent) {
    // The finish step returns at once for this very name, so the record ends with DoEnable.
    window("Root");
    calls();
    engine.step(0.02f);
    EXPECT_EQ(calls(), "SetParam:nil,AddPreloadResource,DoInit,DoEnable");
}

TEST_F(LuaBehaviorTest, ClassTablesAreSharedAndReleasedWithTheLast) {
    ZqLuaBehavior& a = window("A");
    ZqLuaBehavior& b = window("B");
    // Each New that returned an instance counts one up, so two windows give 2.
    EXPECT_EQ(ZqLuaBehavior::dicRefCount().at("Demo"), 2);
    // Demo = Demo or {} keeps an existing table, so even a second run of the file would leave both
    // windows with the same one.
    EXPECT_EQ(a.luaTable->identity(), b.luaTable->identity());
    // Written to the class table, not to an instance, to see when it is cleared: at count 1 the
    // values stay, at 0 both are nil.
    state().doString("Demo.gameObject = 1 Demo.transform = 2");
    destroyImmediate(a.gameObject());
    EXPECT_EQ(ZqLuaBehavior::dicRefCount().at("Demo"), 1);
    EXPECT_EQ(state().doString("return Demo.gameObject")[0].asInteger(), 1);
    destroyImmediate(b.gameObject());
    // The entry is erased, not left behind with a count of 0.
    EXPECT_EQ(ZqLuaBehavior::dicRefCount().count("Demo"), 0u);
    EXPECT_TRUE(state().doString("return Demo.gameObject == nil and Demo.transform == nil")[0].asFlag());
}

TEST_F(LuaBehaviorTest, NamesAreParsed) {
    struct Row {
        const char* given;
        const char* file;
        const char* table;
    } rows[] = {{"ui/Shop:Main", "ui/Shop", "Main.Shop"},
                {"ui/bag/Bag", "ui/bag/Bag", "Bag"},
                {"Plain", "Plain", "Plain"},
                {"/Lead", "/Lead", "/Lead"}};
    // The rows cover a table inside another one, a folder path, a bare name and a slash at the
    // very start, which does not separate anything.
    for (auto& r : rows) {
        auto p = ZqLuaBehavior::ParseLuaFile(r.given);
        EXPECT_EQ(p.file, r.file) << r.given;
        EXPECT_EQ(p.tableName, r.table) << r.given;
    }
    // Loading writes the parsed parts back, so luaFile has lost its ":Main" afterwards.
    ZqLuaBehavior& shop = window("ShopWin", "ui/Shop:Main");
    EXPECT_EQ(shop.tableName, "Main.Shop");
    EXPECT_EQ(shop.luaFile, "ui/Shop");
    EXPECT_EQ(*shop.GetLuaValueFromKey("kind", Value()).asText(), "shop");
    // A key that is missing gives the caller's fallback, here 5.
    EXPECT_EQ(shop.GetLuaValueFromKey("missing", Value(5)).asInteger(), 5);
}

// Load and start both return on an empty file name. The class file has not run, so there is no
// list of calls, and the load callback stays silent.
TEST_F(LuaBehaviorTest, EmptyFileRunsNothing) {
    ZqLuaBehavior& b = window("Empty", "");
    bool called = false;
    b.onLoadDone = [&](const ZqUIInstancePtr&) { called = true; };
    engine.step(0.02f);
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(called);
}

TEST_F(LuaBehaviorTest, SecondParamGoesToSetParam) {
    ZqLuaBehavior& b = window("Bag");
    engine.step(0.02f);
    calls();
    // After the start a parameter reaches the script at once, without a step, and none of the
    // other start calls is repeated.
    b.ReceiveParam(Value("again"));
    EXPECT_EQ(calls(), "SetParam:again");
}

// --- control events --------------------------------------------------------

class LuaEventTest : public LuaBehaviorTest {
protected:
    // Evaluates the expression into the global __tmp and takes a reference to the value. The
    // reference does not depend on that name, so two calls can be made for one registration.
    ZqLuaEvent::LuaFunc ref(const char* expr) {
        lua_State* L = state().L();
        state().doString(std::string("__tmp = ") + expr);
        lua_getglobal(L, "__tmp");
        auto r = lua::LuaValueRef::create(L, -1);
        lua_pop(L, 1);
        return r;
    }
    // The name matters here: handlers are kept by object name, so two buttons with the same name
    // collide.
    Button& button(const std::string& name) {
        GameObject& g = GameObject::create(name);
        return g.addComponent<Button>();
    }
};

TEST_F(LuaEventTest, ClickWithAndWithoutSelf) {
    state().doString("got = {} owner = { tag = 'owner' }");
    Button& a = button("btnA");
    Button& b = button("btnB");
    // With an owner the function is called as (owner, object); without one it gets the object
    // alone, so extra is nil.
    ZqLuaEvent::AddBtnClick(&a.transform(), ref("function(s, go) got[#got+1] = s.tag .. ':' .. go.name end"),
                            ref("owner"));
    ZqLuaEvent::AddBtnClick(&b.gameObject(),
                            ref("function(go, extra) got[#got+1] = go.name .. ':' .. tostring(extra) end"),
                            nullptr);
    a.onClick.Invoke();
    b.onClick.Invoke();
    EXPECT_EQ(*state().doString("return table.concat(got, ',')")[0].asText(), "owner:btnA,btnB:nil");
}

TEST_F(LuaEventTest, DuplicateNameAndWrongObjectLeaveNoEntry) {
    state().doString("n = 0");
    Button& a = button("same");
    Button& b = button("same");
    ZqLuaEvent::AddBtnClick(&a.gameObject(), ref("function() n = n + 1 end"), nullptr);
    // The second "same" is refused and its function not attached: clicking b adds no 10, and after
    // the click on a n is 1.
    EXPECT_THROW(ZqLuaEvent::AddBtnClick(&b.gameObject(), ref("function() n = n + 10 end"), nullptr),
                 std::runtime_error);
    b.onClick.Invoke();
    a.onClick.Invoke();
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 1);

    GameObject& plain = GameObject::create("plain");
    // The object has no Slider yet, so the call throws and must not leave its name taken.
    EXPECT_THROW(ZqLuaEvent::AddSliderClick(&plain, ref("function() end"), nullptr), std::runtime_error);
    EXPECT_EQ(ZqLuaEvent::buttons().count("plain"), 0u);
    // The name is still free for the right control.
    Slider& s = plain.addComponent<Slider>();
    ZqLuaEvent::AddSliderClick(&plain, ref("function(go) n = n + 100 end"), nullptr);
    s.onValueChanged.Invoke(0.5f);
    // 1 from the button plus 100 from the slider.
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 101);
}

TEST_F(LuaEventTest, RemoveClearAndRegisterAgain) {
    state().doString("n = 0");
    Button& a = button("a");
    Button& b = button("b");
    ZqLuaEvent::RemoveBtnClick(&a.transform()); // nothing registered: nothing happens
    ZqLuaEvent::AddBtnClick(&a.transform(), ref("function() n = n + 1 end"), nullptr);
    ZqLuaEvent::AddBtnClick(&b.transform(), ref("function() n = n + 10 end"), nullptr);
    ZqLuaEvent::RemoveBtnClick(&a.transform());
    a.onClick.Invoke();
    b.onClick.Invoke();
    // Just the click on b counts, 0 + 10, because a was removed.
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 10);
    // A removed name can be taken again. The click then adds 1000 to the 10; the earlier function
    // would have made it 1011.
    ZqLuaEvent::AddBtnClick(&a.transform(), ref("function() n = n + 1000 end"), nullptr);
    a.onClick.Invoke();
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 1010);
    ZqLuaEvent::ClearBtnClick();
    a.onClick.Invoke();
    b.onClick.Invoke();
    // Clearing detaches both handlers, so the two clicks change nothing.
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 1010);
    ZqLuaEvent::AddBtnClick(&b.transform(), ref("function() n = n + 5 end"), nullptr);
    b.onClick.Invoke();
    // 1010 + 5; if the first handler of b were still attached, the sum would be 1025.
    EXPECT_EQ(state().doString("return n")[0].asInteger(), 1015);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST(ZqLuaBehaviorReader, TemplatesNameTheirScriptClass) {
    Engine engine;
    content::TemplateComponentReaders readers;
    // Without this the readers would not know the type "ZqLuaBehavior" of the entries below.
    ZqLuaBehaviorReader::registerInto(readers);
    struct {
        const char* entry;
        bool ok;
    } rows[] = {
        {R"({"type": "ZqLuaBehavior", "luaFile": "ui/Shop:Main", "autoRun": false, "sceneName": "town",
             "openSoundIdList": [3, 4]})",
         true},
        {R"({"type": "ZqLuaBehavior"})", true},
        {R"({"type": "ZqLuaBehavior", "luaFile": 5})", false},
        {R"({"type": "ZqLuaBehavior", "autoRun": "no"})", false},
        {R"({"type": "ZqLuaBehavior", "openSoundIdList": [1.5]})", false},
        {R"({"type": "ZqLuaBehavior", "openSoundIdList": [4294967296]})", false},
    };
    // Types are checked strictly: a number as file name, a text as flag, the fraction 1.5 and
    // 4294967296, too large for a 32-bit int, each make the read fail.
    for (auto& r : rows) {
        SCOPED_TRACE(r.entry);
        auto tmpl = GameObject::createTemplate("Shop");
        std::string error;
        content::TemplateLinks links;
        EXPECT_EQ(readers.read(*tmpl, nlohmann::json::parse(r.entry), links, error), r.ok) << error;
        if (!r.ok) continue;
        auto* b = tmpl->getComponent<ZqLuaBehavior>();
        ASSERT_TRUE(b);
        // The entry that names nothing but its type keeps the defaults: no file, and autoRun on.
        if (b->luaFile.empty()) {
            EXPECT_TRUE(b->autoRun);
            continue;
        }
        // The template keeps the settings; a copy takes them, its class not loaded yet.
        ZqLuaBehavior copy(*b);
        EXPECT_EQ(copy.luaFile, "ui/Shop:Main");
        EXPECT_FALSE(copy.autoRun);
        EXPECT_EQ(copy.sceneName, "town");
        EXPECT_EQ(copy.openSoundIdList, (std::vector<int>{3, 4}));
        EXPECT_FALSE(copy.hasParsed);
    }
}

} // namespace
} // namespace zq
