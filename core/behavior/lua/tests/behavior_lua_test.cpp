/*
 * Drives one script window from opening to removal with a live engine, window manager and event
 * system. Each function of the Lua class adds a word to the global record, the C++ side steps
 * frames and runs script text, and the joined record proves the order at the end. The bindings are
 * registered before the window scripts run, because those scripts use the bound names.
 */
#include "core/behavior/lua/behavior_lua.h"
#include "core/behavior/zq_lua_behavior.h"
#include "core/behavior/zq_lua_event.h"
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/lua/lua_manager.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/rect_transform.h"
#include "ui/lua/ui_lua.h"
#include "ui/ui_template_map.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

#include <map>

namespace zq {
namespace {

// Templates by name, handed over at once; records what the window manager gives back.
class MapSource : public UITemplateMap {
public:
    // Grows by one with each Unload, so a template given back twice would show up twice.
    std::vector<std::string> released;
    void Unload(int, const std::string& name) override { released.push_back(name); }
};

// The scripts open a window through the window manager, click its button
// through the event system and close it; the window's class records what
// reached it, in order.
TEST(BehaviorLua, AScriptWindowRecordsItsCallOrder) {
    // The button table is reached through static functions, so entries of an earlier test in the
    // same process would still be there.
    resetSingletons();
    ZqLuaEvent::ClearBtnClick();
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    GameObject& main = GameObject::create("main");
    auto& host = main.addComponent<LuaManager>();
    lua::LuaState& s = *host.luaState;
    std::map<std::string, std::string> files{{"Main.lua", ""}, {"ui/Hello", R"(
        Hello = {}
        Hello.__index = Hello
        record = {}
        local function note(s) record[#record + 1] = s end
        function Hello.New() note('New') return setmetatable({}, Hello) end
        function Hello:SetParam(p) note('SetParam:' .. tostring(p[1])) end
        function Hello:AddPreloadResource() note('AddPreloadResource') end
        function Hello:DoInit()
            note('DoInit')
            ZqLuaEvent.AddBtnClick(self.transform:Find('Ok'), function(me, go) note('click:' .. go.name) end, self)
        end
        function Hello:DoEnable() note('DoEnable') end
        function Hello:DoDisable() note('DoDisable') end
        function Hello:DoAwakeUI() note('DoAwakeUI') end
        function Hello:OnFinishedCreateUI() note('OnFinishedCreateUI') end
        function Hello:DoDestroy() note('DoDestroy') ZqLuaEvent.RemoveBtnClick(self.transform:Find('Ok')) end
    )"}};
    // Names are matched exactly, "ui/Hello" without an ending but "Main.lua" with one; nullopt
    // reports a name as not found.
    s.setFileLoader([&](const std::string& n) -> std::optional<std::string> {
        auto it = files.find(n);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    registerEngineLua(s);
    registerUikitLua(s);
    registerUiLua(s);
    registerBehaviorLua(s);
    GameObject& uiRoot = GameObject::create("ui_root", &main.transform());
    auto& mgr = uiRoot.addComponent<ZqUIMgr>();
    auto source = std::make_shared<MapSource>();
    mgr.SetTemplateSource(source);
    GameObject::create("EventSystem").addComponent<EventSystem>();

    auto tmpl = GameObject::createTemplate("Hello");
    tmpl->addComponent<RectTransform>();
    tmpl->addComponent<Canvas>();
    tmpl->addComponent<GraphicRaycaster>(); // the window is touchable
    tmpl->addComponent<ZqLuaBehavior>().luaFile = "ui/Hello";
    GameObject& ok = GameObject::create("Ok", &tmpl->transform());
    auto& rt = ok.addComponent<RectTransform>();
    // Both anchors sit at the middle; on the 1080 by 1920 screen that is (540, 960), the point the
    // script clicks later.
    rt.setAnchorMin({0.5f, 0.5f});
    rt.setAnchorMax({0.5f, 0.5f});
    rt.setSizeDelta({300, 120});
    ok.addComponent<Image>();
    ok.addComponent<Button>();
    source->templates["Hello"] = tmpl;

    engine.step(0.02f); // the host starts
    s.doString(R"(
        ZqUIMgr.Instance:InitConfig({ { name = 'Hello', layer = 2 } })
        ZqUIMgr.Instance:CreateUI('Hello', 'first', nil, function(r) record[#record + 1] = 'loaded:' .. r.uiName end)
    )");
    engine.step(0.02f);
    // The window is already open at the second CreateUI, so the record gains SetParam:second but
    // no second New or DoInit.
    s.doString(R"(
        EventSystem.current:Click(540, 960)
        ZqUIMgr.Instance:CreateUI('Hello', 'second')
        ZqUIMgr.Instance:RemoveUI('Hello', true)
    )");
    engine.step(0.02f);
    auto out = s.doString("return table.concat(record, ',')");
    // New comes from the load at creation, SetParam and the calls after it from the start one step
    // later.
    EXPECT_EQ(
        *out[0].asText(),
        "New,DoAwakeUI,SetParam:first,AddPreloadResource,DoInit,DoEnable,OnFinishedCreateUI,loaded:Hello,"
        "click:Ok,SetParam:second,DoDisable,DoDestroy");
    // A single entry: two CreateUI calls still end in one unload.
    EXPECT_EQ(source->released, std::vector<std::string>{"Hello"});
    // The script's DoDestroy could still find Ok through self.transform, because the handles are
    // cleared only after that call.
    EXPECT_TRUE(ZqLuaEvent::buttons().empty());
    ZqLuaEvent::ClearBtnClick();
    resetSingletons();
}

} // namespace
} // namespace zq
