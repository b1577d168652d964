/*
 * Checks that Lua calls on a controller bound only as its base land in the derived overrides. One
 * Window is handed to a script and kept there as a global, driven method by method, and its log is
 * then compared with the expected order of steps.
 */
#include "core/controller/lua/controller_lua.h"
#include "core/controller/zq_base_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// A controller the scripts know only by its base.
class Window : public ZqBaseController {
public:
    const char* typeName() const override { return "Window"; }
    void DoEnable() override { log.push_back("DoEnable"); }
    void DoDisable() override { log.push_back("DoDisable"); }
    void DoDestroy() override { log.push_back("DoDestroy"); }
    void RegisterEvent() override { log.push_back("RegisterEvent"); }
    void UnregisterEvent() override { log.push_back("UnregisterEvent"); }
    void DoSleepUI() override { log.push_back("DoSleepUI"); }
    void DoAwakeUI() override { log.push_back("DoAwakeUI"); }
    void SetParam(const Value& v) override { log.push_back("SetParam " + v.toString()); }
    void PreDestroy() override { log.push_back("PreDestroy"); }
    std::vector<std::string> log;
};

TEST(ControllerLua, TheScriptsReachTheDerivedControllersSteps) {
    Engine engine;
    Window& w = GameObject::create("window").addComponent<Window>();
    w.UnregisterEventWhenDisable = true;
    // Drops whatever addComponent logged, so the comparison below covers the script's calls alone.
    w.log.clear();
    lua::LuaState s;
    registerControllerLua(s);
    s.doString("function take(c, same) ctrl = c return c == same end");
    // Two separate Values of one object must compare equal in Lua; take also keeps the object in
    // ctrl for the next script.
    auto same = s.callFunction("take", {Value(w.shared_from_this()), Value(w.shared_from_this())});
    ASSERT_TRUE(same);
    EXPECT_TRUE((*same)[0].asFlag()) << "the equality test";
    s.doString(R"(
        ctrl:SetParam(42)
        ctrl:SleepUI()
        ctrl:AwakeUI()
        ctrl:PreDestroy()
        ctrl:OnDisable()
        ctrl:OnEnable()
        ctrl:OnDestroy()
    )");
    // OnDisable clears the registered flag, so OnEnable registers again; OnDestroy unregisters
    // whatever the flag says.
    EXPECT_EQ(w.log, (std::vector<std::string>{"SetParam 42", "DoSleepUI", "DoAwakeUI", "PreDestroy",
                                               "UnregisterEvent", "DoDisable", "RegisterEvent", "DoEnable",
                                               "UnregisterEvent", "DoDestroy"}));
    // pcall turns a Lua error into false, so "true" means that reading name raised none.
    auto r = s.doString("return tostring(pcall(function() return ctrl.name end))");
    EXPECT_EQ(*r[0].asText(), "true");
}

} // namespace
} // namespace zq
