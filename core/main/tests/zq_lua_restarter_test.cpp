/*
 * Exercises the restart of the Lua host from request to replacement. Each test writes scripts,
 * starts a host, asks for a restart and steps the engine, because the work is spread over several
 * frames. The scripts answer through the event bus, and the fixture's record of those events shows
 * which steps ran, in what order and on which state. Further tests cover steps that raise, what
 * happens to click effects and open windows, and a scene that lacks "main" or a host.
 */
#include "core/behavior/zq_lua_behavior.h"
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "core/main/lua/main_lua.h"
#include "core/main/zq_lua_restarter.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/lua_looper.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "resources/files/file_utils.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_ui_mgr.h"
#include "ui/zq_ui_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// The scripts below need both rows: "events" gives them the bus they report through, and "main"
// gives them ZqLuaRestarter.
constexpr LuaModule kModules[] = {{"events", &registerEventsLua}, {"main", &registerMainLua}};

// A Lua host on "main" as the game scene sets it up, with scripts that report
// through the bus.
class LuaHostTest : public test_support::LuaHostFixture {
public:
    // Opens the fixture's record to restartGoesOn, which is not a member of the class.
    std::vector<std::string>& recorded() { return events; }
    void frame() { engine.step(0.1); }

protected:
    LuaHostTest() : LuaHostFixture("zq_restarter", kModules) {}
};

// Event 9900 is recorded as plain text, while 9901 is recorded with "@" and a frame number after
// the text. Event 9902 goes the other way: the test sends it to see which state's onPing answers.
const char* kMain = R"(
    ZqEventMgr.Instance:SendEvent(9900, "main started")
    MGameMgr = {}
    function MGameMgr:ClearScene() ZqEventMgr.Instance:SendEvent(9901, "ClearScene") end
    function MGameMgr:Clear() ZqEventMgr.Instance:SendEvent(9901, "Clear") end
    function onPing(v) ZqEventMgr.Instance:SendEvent(9900, "ping " .. tostring(v)) end
    ZqEventMgr.Instance:Register(9902, onPing)
)";

TEST_F(LuaHostTest, RestartReplacesTheHostAndItsState) {
    LogCapture log;
    script(package(), "Lua/Main.lua",
           std::string(kMain) + "function RequestRestart() ZqLuaRestarter.Restart() end");
    LuaManager* old = &startHost();
    // The token outlives the state it came from, so it can still tell that the state was closed
    // once the old manager is gone and its pointer may no longer be used.
    auto oldToken = old->luaState->token();
    ZqEventMgr::Instance().SendEvent(9902, 1);
    // Drops the first start's "main started" and the first ping, so that the record holds only
    // what the restart causes.
    events.clear();

    // The request comes from a script running on the very state that is to be closed, so the
    // closing has to wait until this call has returned.
    old->luaState->doString("RequestRestart()");
    for (int i = 0; i < 10; ++i) engine.step(0.1);

    ASSERT_EQ(events.size(), 3u);
    // The number behind "@" is the frame: "ClearScene@12" followed by "Clear@13" would satisfy the
    // check below.
    std::int64_t clearScene = std::stoll(events[0].substr(events[0].find('@') + 1));
    std::int64_t clear = std::stoll(events[1].substr(events[1].find('@') + 1));
    EXPECT_EQ(events[0].substr(0, events[0].find('@')), "ClearScene");
    EXPECT_EQ(events[1].substr(0, events[1].find('@')), "Clear");
    EXPECT_EQ(clear, clearScene + 1) << "ClearScene runs one frame before Clear";
    EXPECT_EQ(events[2], "main started") << "Main.lua runs again on the new state";
    EXPECT_TRUE(oldToken.expired()) << "the old state is closed";

    LuaManager* now = LuaManager::Instance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, main->getComponent<LuaManager>());
    EXPECT_NE(now->luaState->serial(), 0u);
    // Exactly one of each is left on "main", so the old host and its looper were removed and not
    // just joined by new ones.
    EXPECT_EQ(main->getComponents<LuaManager>().size(), 1u);
    EXPECT_EQ(main->getComponents<lua::LuaLooper>().size(), 1u);
    EXPECT_FALSE(GameObject::find("ZqLuaRestarter")) << "the restarter removes itself";

    // The old state's handler is still registered but inert; the new one runs.
    events.clear();
    log.clear();
    ZqEventMgr::Instance().SendEvent(9902, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"ping 2"}));
    EXPECT_TRUE(log.contains("its Lua state is closed"));
}

// Restarts a host on the scripts; the steps listed raise, each gives one
// line, and the new host still runs Main.lua.
void restartGoesOn(LuaHostTest& t, LuaManager& old, const std::vector<std::string>& raising) {
    LogCapture log;
    auto oldToken = old.luaState->token();
    // Without this, the "main started" of the first start could be taken for that of the new host.
    t.recorded().clear();
    ZqLuaRestarter::Restart();
    for (int i = 0; i < 10; ++i) t.frame();
    EXPECT_TRUE(oldToken.expired()) << "the old state is closed";
    ASSERT_FALSE(t.recorded().empty());
    EXPECT_EQ(t.recorded().back(), "main started") << "the new host ran Main.lua";
    ASSERT_NE(LuaManager::Instance(), nullptr);
    EXPECT_TRUE(LuaManager::Instance()->luaState->isOpen()) << "a new host with a new state";
    const auto errors = log.texts(LogLevel::Error);
    // Exactly one error line is expected for a listed step. Steps that are not listed are not
    // checked for silence.
    for (const auto& step : raising)
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& l) {
                                    return l.find("ZqLuaRestarter: " + step + " raised") != std::string::npos;
                                }),
                  1)
            << step;
    EXPECT_FALSE(GameObject::find("ZqLuaRestarter"));
}

TEST_F(LuaHostTest, AClearSceneThatRaisesIsLoggedAndTheRestartGoesOn) {
    script(package(), "Lua/Main.lua", R"(ZqEventMgr.Instance:SendEvent(9900, "main started")
        MGameMgr = {}
        function MGameMgr:ClearScene() error("no scene to clear") end
        function MGameMgr:Clear() ZqEventMgr.Instance:SendEvent(9901, "Clear") end)");
    restartGoesOn(*this, startHost(), {"MGameMgr:ClearScene()"});
}

TEST_F(LuaHostTest, ForeignScriptsWithoutTheGameManagerAreStillReplaced) {
    // With no MGameMgr table, both calls index a nil value, so both steps raise.
    script(package(), "Lua/Main.lua", R"(ZqEventMgr.Instance:SendEvent(9900, "main started"))");
    restartGoesOn(*this, startHost(), {"MGameMgr:ClearScene()", "MGameMgr:Clear()"});
}

TEST_F(LuaHostTest, RestartRemovesTheFirstClickEffect) {
    script(package(), "Lua/Main.lua", kMain);
    startHost();
    // The window manager's UI root with its touch-feedback parent "clickFx".
    GameObject& uiRoot = GameObject::create("ui_root");
    // The parent and its effects exist before the manager is added, which has found "clickFx" by
    // the time addComponent returns.
    GameObject& fxRoot = GameObject::create("clickFx", &uiRoot.transform());
    GameObject& first = GameObject::create("fx1", &fxRoot.transform());
    GameObject::create("fx2", &fxRoot.transform());
    auto& ui = uiRoot.addComponent<ZqUIMgr>();
    ASSERT_EQ(ui.clickFx(), &fxRoot.transform());
    // Holding a reference keeps the memory of the object valid after its destruction, so that its
    // destroyed state can still be asked for.
    std::shared_ptr<Object> firstRef = first.weak_from_this().lock();
    ZqLuaRestarter::Restart();
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    EXPECT_TRUE(zq::detail::isDestroyedObject(*firstRef)) << "the first click effect is destroyed";
    ASSERT_EQ(fxRoot.transform().childCount(), 1u);
    EXPECT_EQ(fxRoot.transform().getChild(0).gameObject().name(), "fx2");
}

// A window whose script class reports the parameters it is handed; `version`
// tells the scripts before a restart from the updated ones.
std::string windowScript(const std::string& version) {
    // The version is pasted into the Lua source as part of a string. With "new" and the parameter
    // 3, SetParam sends "new param 3".
    return "Win = {} Win.__index = Win\n"
           "function Win.New() return setmetatable({}, Win) end\n"
           "function Win:SetParam(p) ZqEventMgr.Instance:SendEvent(9900, '" +
           version + " param ' .. tostring(p[1])) end\n";
}

TEST_F(LuaHostTest, AWindowOpenedBeforeARestartReopensOnTheNewScripts) {
    script(package(), "Lua/Main.lua", kMain);
    script(package(), "Lua/ui/Win.lua", windowScript("old"));
    // The counts are static and shared by the tests in this process, so leftovers from another
    // test would spoil the checks on "Win".
    ZqLuaBehavior::dicRefCount().clear();
    startHost();
    GameObject& uiRoot = GameObject::create("ui_root");
    auto& ui = uiRoot.addComponent<ZqUIMgr>();
    auto source = std::make_shared<test::FakeSource>();
    auto tmpl = GameObject::createTemplate("Win");
    tmpl->addComponent<RectTransform>();
    tmpl->addComponent<Canvas>();
    tmpl->addComponent<ZqLuaBehavior>().luaFile = "ui/Win";
    source->templates["Win"] = tmpl;
    ui.SetTemplateSource(source);
    ui.InitConfig({test::entry("Win", STACK)});

    ui.CreateUI("Win", Value(1));
    frame();
    // The window is already open, so this call hands it new parameters without loading the
    // template again; the load count at the end depends on that.
    ui.CreateUI("Win", Value(2));
    ASSERT_NE(std::find(events.begin(), events.end(), "old param 2"), events.end());

    // Only the update folder gets the new script. The package still holds the old one, so the
    // update copy has to win when the new state loads "ui/Win".
    script(update(), "Lua/ui/Win.lua", windowScript("new"));
    ZqLuaRestarter::Restart();
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_TRUE(LuaManager::Instance() && LuaManager::Instance()->luaState->isOpen());
    EXPECT_TRUE(ui.listCachedUI().empty()) << "the restart dropped the old scripts' window";
    // The entry itself must be gone, since a count left at zero would still be found under its
    // key.
    EXPECT_EQ(ZqLuaBehavior::dicRefCount().count("Win"), 0u) << "the old instance is counted out";
    events.clear();

    ui.CreateUI("Win", Value(3));
    frame();
    ui.CreateUI("Win", Value(4));
    EXPECT_EQ(events, (std::vector<std::string>{"new param 3", "new param 4"}))
        << "the window opens afresh on the new scripts";
    ASSERT_EQ(ui.listCachedUI().size(), 1u);
    EXPECT_EQ(ZqLuaBehavior::dicRefCount()["Win"], 1);
    // Four CreateUI calls make two loads, one for the window before the restart and one for the
    // window after it.
    EXPECT_EQ(source->loads["Win"], 2);
    EXPECT_EQ(source->unloads["Win"], 1) << "the old window gave its template back";
}

TEST_F(LuaHostTest, RestartWithoutMainOnlyClearsTheScripts) {
    script(package(), "Lua/Main.lua", kMain);
    // The host is built by hand on another object, because startHost() would put it on "main".
    GameObject& other = GameObject::create("not_main");
    other.addComponent<LuaModuleList>(kModules);
    LuaManager& host = other.addComponent<LuaManager>();
    engine.step(0.1);
    events.clear();
    ZqLuaRestarter::Restart();
    for (int i = 0; i < 10; ++i) engine.step(0.1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, events[0].find('@')), "ClearScene");
    EXPECT_EQ(events[1].substr(0, events[1].find('@')), "Clear");
    EXPECT_EQ(LuaManager::Instance(), &host) << "without \"main\" the host is neither closed nor replaced";
    ASSERT_TRUE(host.luaState);
    EXPECT_TRUE(host.luaState->isOpen());
    EXPECT_FALSE(GameObject::find("ZqLuaRestarter")) << "the restarter still removes itself";
}

// The component is added directly instead of through Restart(), so the object belongs to the test.
// With no host present it must not be removed, unlike the restarter's own object in the tests
// above.
TEST_F(LuaHostTest, RestartWithoutAHostDoesNothing) {
    GameObject& g = GameObject::create("holder");
    g.addComponent<ZqLuaRestarter>();
    for (int i = 0; i < 4; ++i) engine.step(0.1);
    EXPECT_EQ(LuaManager::Instance(), nullptr);
    EXPECT_TRUE(GameObject::find("holder")) << "the restarter's object stays";
}

} // namespace
} // namespace zq
