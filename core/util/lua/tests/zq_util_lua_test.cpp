/*
 * Checks ZqUtil's file, text, colour and path functions as a script sees them. The fixture points
 * the engine at a temporary folder before it registers the bindings, and the tests run short
 * chunks, mostly through text(), which turns the first result into a string.
 */
#include "core/util/lua/util_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

class ZqUtilLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.application().persistentDataPath = (root / "persistent").string();
        engine.application().streamingAssetsPath = (root / "package").string();
        registerEngineLua(s);
        registerUtilLua(s);
    }
    std::string text(std::string_view chunk) {
        auto r = s.doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<none>") : *r[0].asText();
    }

    LogCapture log;
    Engine engine;
    test_support::TempDir tmp{"zq_util_lua"};
    // Refers into tmp, so tmp has to be declared first. The Lua state comes last and is therefore
    // destroyed before the engine.
    const fs::path& root = tmp.path();
    lua::LuaState s;
};

TEST_F(ZqUtilLuaTest, TheFamilyIsReachableUnderItsOwnNames) {
    EXPECT_EQ(text("return ZqUtil.GetFileName('Lua/ui/main.lua')"), "main");
    // 1152 / 1024 is 1.125, shown as 1.13K, while 500 is below 1024 and stays a plain number.
    EXPECT_EQ(text("return ZqUtil.GetDownloadResSizeDec(1152, 500)"), "1.13K/500");
    EXPECT_EQ(text("return ZqUtil.Trim('  x ')"), "x");
    EXPECT_EQ(text("ZqUtil.WriteAllTextToPersistentFile('sub/a.txt', 'hi') return "
                   "ZqUtil.GetFileContent('sub/a.txt')"),
              "hi");
    EXPECT_EQ(
        text("ZqUtil.DeletePersistentFile('sub/a.txt') return tostring(ZqUtil.GetFileContent('sub/a.txt'))"),
        "nil");
    EXPECT_EQ(text("local sb = ZqUtil.GetStringBuilder() sb:Append('a') sb:Append('b') return sb:ToString()"),
              "ab");
    EXPECT_EQ(text("return tostring(ZqUtil.GetStringBuilder().Length)"), "0");
    EXPECT_EQ(text("ZqUtil.useSafeAreaAdaptive = true return tostring(ZqUtil.useSafeAreaAdaptive)"), "true");
    // The update folder is AB_Android below the persistent path, and the returned text ends in a
    // slash so that a file name can be appended directly.
    EXPECT_EQ(text("return ZqUtil.GetPersistentPath()"), (root / "persistent" / "AB_Android").string() + "/");
}

TEST_F(ZqUtilLuaTest, ColourToEightBitsFromTheMainChunkAndACoroutine) {
    auto r = s.doString(R"(
        local function convert()
            local c = ZqUtil.ColorToColor32(Color(1, 0.5, 0, 0.2))
            return c.r, c.g, c.b, c.a, ZqUtil.ColorToColor32(Color(2, -1, 0 / 0, 1)).r
        end
        local a = {convert()}
        local ok, r, g, b, alpha, over = coroutine.resume(coroutine.create(convert))
        assert(ok and r == a[1] and g == a[2] and b == a[3] and alpha == a[4] and over == a[5])
        return unpack(a)
    )");
    // Half of 255 is 127.5 and rounds up to 128; 0.2 * 255 gives 51. The fifth value is the red
    // channel of the second colour, where 2 is cut to 1 before scaling.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].asNumber(), 255);
    EXPECT_EQ(r[1].asNumber(), 128);
    EXPECT_EQ(r[2].asNumber(), 0);
    EXPECT_EQ(r[3].asNumber(), 51);
    EXPECT_EQ(r[4].asNumber(), 255) << "channels are clamped";
}

TEST_F(ZqUtilLuaTest, FileNamesOutsideTheUpdateFolderAreLuaErrors) {
    // Three ways out of the folder: a leading parent step, an absolute path, and a path that
    // enters one folder but climbs two.
    for (const char* call :
         {"ZqUtil.WriteAllTextToPersistentFile('../x.txt', 'x')", "ZqUtil.DeletePersistentFile('/etc/hosts')",
          "ZqUtil.GetFileContent('a/../../x')"}) {
        try {
            s.doString(call);
            ADD_FAILURE() << call << " was not refused";
        } catch (const lua::LuaError& e) {
            EXPECT_NE(std::string(e.what()).find("refused file name outside the update folder"),
                      std::string::npos)
                << e.what();
        }
    }
    // The same refusal can be caught inside Lua by pcall, so a script can go on after it.
    EXPECT_EQ(text("local ok, err = pcall(ZqUtil.GetFileContent, '../x') return tostring(ok)"), "false");
    // From the AB_Android folder, '../x.txt' would land here, one level up.
    EXPECT_FALSE(fs::exists(root / "persistent" / "x.txt"));
}

} // namespace
} // namespace zq
