/*
 * Runs the language functions through real Lua chunks over the packaged content, so binding, file
 * loading and lookup are tested together. The fixture's open() builds an engine and a Lua state,
 * text() returns a chunk's first result as a string, and runDemo() plays the demo scripts. Calling
 * open() again within a test stands for restarting the program.
 */
#include "core/language/lua/language_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/test_files.h"
#include "resources/storage/lua/storage_lua.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;

class LanguageLuaTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override {
        // The Lua state goes before the engine it was set up over; open() keeps the same order
        // when it replaces both.
        s.reset();
        engine.close();
    }
    // A fresh engine and state over the packaged default content.
    void open() {
        s.reset();
        engine.open().application().streamingAssetsPath = ZQ_CONTENT_DIR;
        s = std::make_unique<lua::LuaState>();
        registerLanguageLua(*s);
        registerStorageLua(*s);
    }
    std::string text(std::string_view chunk) {
        auto r = s->doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<none>") : *r[0].asText();
    }
    void runDemo() {
        s->doString(test_support::readText(fs::path(ZQ_CONTENT_DIR) / "Lua" / "game" / "game_mgr.lua"),
                    "game_mgr");
        s->doString(test_support::readText(fs::path(ZQ_CONTENT_DIR) / "Lua" / "game" / "lang_demo.lua"),
                    "lang_demo");
        // Called after both chunks have run, since MGameMgr must exist as a global by then.
        s->doString("MGameMgr:Init()");
    }

    LogCapture log;
    test_support::TempEngine engine{"zq_language_lua"};
    std::unique_ptr<lua::LuaState> s;
};

TEST_F(LanguageLuaTest, LookupsFromTheScripts) {
    s->doString("ZqLanguage.Init()");
    EXPECT_EQ(text("return ZqLanguage.langCode"), "en");
    EXPECT_EQ(text("return ZqLanguage.GetLang('Hero', 102)"), "Borin Ironhand");
    EXPECT_EQ(text("return tostring(ZqLanguage.GetLang('Hero', 999))"), "nil");
    EXPECT_EQ(text("return ZqLanguage.GetLang('Nope', 1)"), "");
    EXPECT_EQ(text("return ZqLanguage.GetLang('Common', 3)"), "First line\nSecond line");
    EXPECT_EQ(text("return ZqLanguage.GetServerWaitTime(0)"), "Less than a minute to wait");
    EXPECT_EQ(text("return ZqLanguage.GetServerWaitTime(60)"), "About 60 minutes to wait");
    EXPECT_EQ(text("return ZqLanguage.GetServerWaitTime(61)"), "More than an hour to wait");
    EXPECT_EQ(text("return ZqLanguage.GetLangCustom('Login_Lineup_WaitMin', true)"),
              "ABOUT %1 MINUTES TO WAIT");
    EXPECT_EQ(text("ZqLanguage.SetLangCustom('x', 'y') return ZqLanguage.GetLangCustomWithSpace('x')"), "y");
    EXPECT_THROW(s->doString("ZqLanguage.Init('zz')"), lua::LuaError);
    // The failed Init emptied the tables, so the section itself is gone and the answer is ""
    // instead of nil.
    EXPECT_EQ(text("return ZqLanguage.GetLang('Hero', 102)"), "");
}

TEST_F(LanguageLuaTest, TheDemoScriptsReadATextAndKeepAPreferenceAcrossRuns) {
    runDemo();
    EXPECT_TRUE(log.contains("LangDemo: Welcome back, commander!"));
    EXPECT_TRUE(log.contains("LangDemo: hero 101 is Ayla the Swift"));
    EXPECT_TRUE(log.contains("LangDemo: About 5 minutes to wait"));
    EXPECT_TRUE(log.contains("LangDemo: Visits on this device: 1, language en"));
    open();
    // Without this the lines of the first run would still be in the capture. The count of 2 shows
    // that the stored preference outlived the first engine and state.
    log.clear();
    runDemo();
    EXPECT_TRUE(log.contains("LangDemo: Visits on this device: 2, language en"));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

} // namespace
} // namespace zq
