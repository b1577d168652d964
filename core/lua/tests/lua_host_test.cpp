/*
 * Runs Lua hosts on temporary installs and checks their creation, start, file lookup, function
 * calls and error reports. Most tests store a "Main.lua" and start a host through the fixture,
 * then look at the recorded events, the captured log or values returned by Lua. Some add hosts
 * directly to objects of their own, to compare several hosts in one engine or to leave out the
 * module list.
 */
#include "core/events/lua/events_lua.h"
#include "core/events/zq_event_mgr.h"
#include "core/lua/lua_const.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/engine/lua/lua_looper.h"
#include "resources/files/file_utils.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// The events module alone is enough here: the scripts report over the bus.
constexpr LuaModule kModules[] = {{"events", &registerEventsLua}};

class LuaHostTest : public test_support::LuaHostFixture {
protected:
    LuaHostTest() : LuaHostFixture("zq_luahost", kModules) {}
};

// Shared start script: it reports its start, defines functions to call from C++, and keeps the
// last beat's times in a global. Sum is declared with a dot, so it takes no self and C++ passes
// just the two numbers.
const char* kMain = R"(
    ZqEventMgr.Instance:SendEvent(9900, "main started")
    MGameMgr = {}
    function MGameMgr:ClearScene() ZqEventMgr.Instance:SendEvent(9901, "ClearScene") end
    function MGameMgr:Clear() ZqEventMgr.Instance:SendEvent(9901, "Clear") end
    function MGameMgr.Sum(a, b) return a + b end
    function onPing(v) ZqEventMgr.Instance:SendEvent(9900, "ping " .. tostring(v)) end
    ZqEventMgr.Instance:Register(9902, onPing)
    UpdateBeat:Add(function(dt, unscaled) lastBeat = string.format("%.2f %.2f", dt, unscaled) end)
)";

TEST_F(LuaHostTest, StartsRunsMainAndDrivesTheBeats) {
    script(package(), "Lua/Main.lua", kMain);
    LuaManager& host = startHost();
    EXPECT_EQ(LuaManager::Instance(), &host);
    EXPECT_EQ(events, (std::vector<std::string>{"main started"}));
    // Asserted, since the next check uses the looper.
    ASSERT_TRUE(host.loop);
    EXPECT_EQ(main->getComponent<lua::LuaLooper>(), host.loop.get());
    engine.time().setTimeScale(0.5f);
    engine.step(0.2);
    // The step of 0.2 at a time scale of 0.5 gives a scaled time of 0.10, while the unscaled time
    // stays 0.20.
    EXPECT_EQ(*host.luaState->doString("return lastBeat")[0].asText(), "0.10 0.20");
    // Set once per process, from the first engine that asked (ctest runs each
    // test in a process of its own).
    const std::string pkg = engine.application().streamingAssetsPath;
    const std::string res = engine.application().persistentDataPath + "/AB_Android/Lua";
    struct Case {
        const char* name;
        std::string got, want;
    };
    // The name goes into the failure message, to tell which path differs.
    for (const Case& c : std::vector<Case>{{"luaDir", LuaConst::luaDir, pkg + "/Lua"},
                                           {"bindingLuaDir", LuaConst::bindingLuaDir, pkg + "/Lua"},
                                           {"osDir", LuaConst::osDir, "Android"},
                                           {"luaResDir", LuaConst::luaResDir, res},
                                           {"zbsDir", LuaConst::zbsDir, res + "/mobdebug/"},
                                           {"rootDir", LuaConst::rootDir(), "AB_Android"}})
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_FALSE(LuaConst::openLuaSocket) << "the host's OpenLibs turns it off";
    EXPECT_FALSE(LuaConst::openLuaDebugger);
}

TEST_F(LuaHostTest, RequireReadsThroughTheFileLayer) {
    script(package(), "Lua/Main.lua", "");
    script(package(), "Lua/ui/login.lua", "return 'packaged login'");
    script(package(), "Lua/ui/shop.lua", "return 'packaged shop'");
    // The shop script exists in both folders with different results, and the login script in the
    // package alone, so the returned text shows which file was read.
    script(update(), "Lua/ui/shop.lua", "return 'updated shop'");
    LuaManager& host = startHost();
    auto r = host.luaState->doString(R"(
        local cjson, safe = require("cjson"), require("cjson.safe")
        return require("ui/login"), require("Lua/ui/login.lua"), require("ui/shop"), cjson.encode({1}),
               safe.decode("[") == nil
    )");
    EXPECT_EQ(r[0], Value("packaged login"));
    EXPECT_EQ(r[1], Value("packaged login")) << "a name holding Lua/ is not prefixed again";
    EXPECT_EQ(r[2], Value("updated shop")) << "the update folder wins";
    EXPECT_EQ(r[3], Value("[1]"));
    // The unfinished array makes cjson.safe return nil where plain cjson would raise an error and
    // end the script.
    EXPECT_TRUE(r[4].asFlag());
}

TEST_F(LuaHostTest, CallFunctionGlobalDottedAndMissing) {
    script(package(), "Lua/Main.lua", std::string(kMain) + "function Twice(x) return x * 2 end");
    LuaManager& host = startHost();
    EXPECT_EQ((*host.CallFunction("Twice", {Value(4)}))[0].asInteger(), 8);
    // The dotted name is followed through the global table MGameMgr to its function: 2 + 3 gives
    // 5.
    EXPECT_EQ((*host.CallFunction("MGameMgr.Sum", {Value(2), Value(3)}))[0].asInteger(), 5);
    LogCapture log;
    // A missing function gives an empty optional and a log line, not an exception.
    EXPECT_FALSE(host.CallFunction("MGameMgr.Missing"));
    EXPECT_TRUE(log.contains("Lua function not found: MGameMgr.Missing"));
    host.LuaGC();
}

TEST_F(LuaHostTest, AFailingMainLeavesTheHostWithoutALooper) {
    LogCapture log;
    script(package(), "Lua/Main.lua", "error('main failed')");
    // The script's error does not reach the test: the engine ends the callback and logs it, so a
    // host still comes back.
    LuaManager& host = startHost();
    EXPECT_FALSE(host.loop);
    EXPECT_FALSE(main->getComponent<lua::LuaLooper>());
    EXPECT_TRUE(log.contains("main failed"));
    engine.step(0.1); // the frame goes on
}

TEST_F(LuaHostTest, TheBattleCoreHooksRunInTheirPlaces) {
    // What the state holds when the battle core registers its functions:
    // after the C modules, before cjson and before the bindings.
    std::vector<std::string> seen;
    int inits = 0;
    // The hook is static but captures this test's locals by reference, so it has to be unset
    // before the test ends.
    LuaManager::battleInitFunc = [&](lua_State* L) {
        lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
        for (const char* m : {"lpeg", "bit", "ombrandom", "cjson", "cjson.safe"}) {
            lua_getfield(L, -1, m);
            // A plus means that the module is already loaded at this moment, a minus that it is
            // not.
            seen.push_back(std::string(m) + (lua_isnil(L, -1) ? " -" : " +"));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        lua_getglobal(L, "ZqEventMgr");
        seen.push_back(lua_isnil(L, -1) ? "unbound" : "bound");
        lua_pop(L, 1);
        return 7; // not used
    };
    LuaManager::battleInit = [&] { ++inits; };

    script(package(), "Lua/Main.lua", "error('main failed')");
    startHost();
    // Five modules and the binding check make six entries per state. The cjson pair is still
    // absent because OpenLibs calls the hook before OpenCJson.
    EXPECT_EQ(seen, (std::vector<std::string>{"lpeg +", "bit +", "ombrandom +", "cjson -", "cjson.safe -",
                                              "unbound"}));
    EXPECT_EQ(inits, 0) << "a failed Main.lua leaves the record callback unset";

    // Overwrites the failing script, so the next two hosts start properly.
    script(package(), "Lua/Main.lua", kMain);
    GameObject& second = GameObject::create("second");
    second.addComponent<LuaModuleList>(kModules);
    second.addComponent<LuaManager>();
    engine.step(0.1);
    GameObject& third = GameObject::create("third");
    third.addComponent<LuaModuleList>(kModules);
    third.addComponent<LuaManager>();
    engine.step(0.1);
    // Three hosts with six entries each make 18, including the host whose start failed.
    EXPECT_EQ(seen.size(), 18u) << "every new state gets the battle core's functions";
    // The second host makes the call; the third finds the flag already set.
    EXPECT_EQ(inits, 1) << "the record callback is handed over once per process";
    LuaManager::battleInitFunc = nullptr;
    LuaManager::battleInit = nullptr;
}

// Each host registers what the list on its own object names, in that order;
// a host without a list binds nothing.
std::vector<std::string>* g_registered = nullptr;
// A module's registration function is a plain function pointer and cannot capture, so these two
// write through a global pointer that the test sets.
void noteFirst(lua::LuaState&) { g_registered->push_back("first"); }
void noteSecond(lua::LuaState&) { g_registered->push_back("second"); }

TEST_F(LuaHostTest, TheModuleListOnTheHostsObjectIsRegisteredInOrder) {
    std::vector<std::string> registered;
    g_registered = &registered;
    script(package(), "Lua/Main.lua", "");
    const LuaModule modules[] = {{"first", &noteFirst}, {"second", &noteSecond}};
    GameObject& listed = GameObject::create("listed");
    listed.addComponent<LuaModuleList>(modules);
    LuaManager& host = listed.addComponent<LuaManager>();
    // No frame has run yet: the registration happens while the host is being added.
    EXPECT_EQ(registered, (std::vector<std::string>{"first", "second"}));

    GameObject& bare = GameObject::create("bare");
    LuaManager& unlisted = bare.addComponent<LuaManager>();
    EXPECT_EQ(registered.size(), 2u) << "a host without a list registers nothing";
    // The bare host's own state is asked, so the classes bound on other states do not count.
    auto r = unlisted.luaState->doString("return ZqEventMgr == nil, LuaValueInfo == nil");
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    // A later host becomes the current one but leaves the first host's state open.
    EXPECT_TRUE(host.luaState->isOpen());

    // A row without a function is refused by the table check. The error ends the host's creation
    // and shows up in the log, not as an exception here.
    const LuaModule broken[] = {{"broken", nullptr}};
    GameObject& bad = GameObject::create("bad");
    bad.addComponent<LuaModuleList>(broken);
    LogCapture log;
    bad.addComponent<LuaManager>();
    EXPECT_TRUE(log.contains("the Lua module broken has no registration function"));
    g_registered = nullptr;
}

TEST_F(LuaHostTest, MissingMainIsAnErrorInTheLog) {
    LogCapture log;
    LuaManager& host = startHost();
    // No "Main.lua" was stored, so the start fails before the looper is added.
    EXPECT_FALSE(host.loop);
    EXPECT_TRUE(log.contains("cannot open Main.lua"));
}

// Walks through the ways a start script can fail, checking the first logged error of each, then
// shows that a good script still starts. The texts are written as they stand, without script(), so
// each case controls whether its file is scrambled.
TEST_F(LuaHostTest, AFailedMainNamesItsFileAndMarksTheStart) {
    struct Case {
        const char* what;
        std::string text; // as stored; none: no file
        bool inUpdate;
        std::vector<std::string> fragments;
    };
    std::string garbage;
    // The bytes run 11, 48, 85, 122, 159 and so on. The fifth is a UTF-8 continuation byte with no
    // lead byte before it, so the stored text is not valid and draws no hint about plain scripts.
    for (int i = 0; i < 64; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
    std::string scrambledSyntax = "x = = 1";
    // Brings the text into stored form, so that reading it gives back Lua source with a syntax
    // error.
    FileUtils::DecryptBuffer(scrambledSyntax);
    std::string scrambledRaise = "error('boom at start')";
    FileUtils::DecryptBuffer(scrambledRaise);
    const std::string packageFile = (package() / "Lua/Main.lua").string();
    const std::string updateFile = (update() / "Lua/Main.lua").string();
    for (const Case& c : std::vector<Case>{
             {"missing",
              "",
              false,
              {"cannot open Main.lua (not in the update folder ", updateFile, packageFile}},
             {"garbage",
              garbage,
              false,
              {"Main.lua (read from the package " + packageFile + ") does not compile"}},
             {"plain",
              "-- Main\nprint('hi')\n",
              false,
              {"read from the package " + packageFile, "does not compile", "plain Lua text", "zq_luapack"}},
             {"syntax",
              scrambledSyntax,
              true,
              {"Main.lua (read from the update folder " + updateFile + ") does not compile: Main.lua:1:"}},
             {"raise",
              scrambledRaise,
              false,
              {"Main.lua (read from the package " + packageFile + "): Main.lua:1: boom at start"}},
         }) {
        // Both folders are emptied for each case. Otherwise the update file of the syntax case
        // would be read instead of the package file of the raise case.
        fs::remove_all(package() / "Lua");
        fs::remove_all(update() / "Lua");
        // An empty text stands for no file at all, which is the missing case.
        if (!c.text.empty()) {
            const fs::path file = c.inUpdate ? update() / "Lua/Main.lua" : package() / "Lua/Main.lua";
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << c.text;
        }
        // A new capture for each case, so that errors[0] belongs to the host started here.
        LogCapture log;
        LuaManager& host = startHost();
        EXPECT_TRUE(host.StartFailed()) << c.what;
        EXPECT_FALSE(host.loop) << c.what;
        auto errors = log.texts(LogLevel::Error);
        // Asserted, because the checks below read the first entry.
        ASSERT_FALSE(errors.empty()) << c.what;
        for (const auto& f : c.fragments)
            EXPECT_NE(errors[0].find(f), std::string::npos) << c.what << ": " << errors[0];
        // The hint about packing belongs to the plain case alone; the other failures must not
        // suggest it.
        if (std::string(c.what) != "plain") {
            EXPECT_EQ(errors[0].find("plain Lua"), std::string::npos) << c.what;
        }
        destroy(*main);
        // Lets the engine run a frame after the destruction, before the next case creates another
        // "main".
        engine.step(0.1);
    }
    // After all the failures a working script starts without an error in the log, so the earlier
    // hosts leave nothing behind that breaks a start.
    script(package(), "Lua/Main.lua", kMain);
    LogCapture log;
    EXPECT_FALSE(startHost().StartFailed());
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

} // namespace
} // namespace zq
