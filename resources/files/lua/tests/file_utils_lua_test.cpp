/*
 * Drives the Lua binding end to end: one script uses the FileUtils members against temporary
 * folders and returns its findings for C++ to check. The fixture prepares the folders, engine
 * settings and key before the test body runs.
 */
#include "platform/engine/engine.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/test_files.h"
#include "resources/files/file_utils.h"
#include "resources/files/testing/file_layer_fixture.h"
#include "resources/files/lua/files_lua.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Bytes = FileUtils::Bytes;

class FileUtilsTest : public test_support::FileLayerFixture {
protected:
    FileUtilsTest() : FileLayerFixture("zq_files_lua") {}
};

TEST_F(FileUtilsTest, ScriptsReachEveryMember) {
    put(update() / "Lua" / "Main.lua", "updated");
    lua::LuaState s;
    registerFilesLua(s);
    // The missing file comes last in the return list, so its nil must still be counted among the
    // ten values.
    auto r = s.doString(R"(
        local set = FileUtils.luaLoadedFiles
        set:Add("a") set:Add("b")
        local had = set:Contains("a") and set.Count == 2
        FileUtils.luaLoadedFiles = {"x"}
        local replaced = FileUtils.luaLoadedFiles:Contains("x") and not FileUtils.luaLoadedFiles:Contains("a")
        FileUtils.WriteBytes("from lua", "w.txt")
        local ok = pcall(FileUtils.WriteBytes, "x", "../escape.txt")
        local scrambled = FileUtils.DecryptBuffer("abc")
        return had, replaced, FileUtils.LoadBytesFromFileSync("Lua/Main.lua"), FileUtils.FileExists("w.txt"),
               ok, FileUtils.DecryptBuffer(scrambled), FileUtils.GetLuaFilePath("ui/login"), #FileUtils.EncryptNum,
               FileUtils.EncryptLen, FileUtils.LoadBytesFromFileSync("nothing")
    )");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_EQ(r[2], Value("updated"));
    EXPECT_TRUE(r[3].asFlag());
    // The ".." path makes WriteBytes throw, which pcall has to see as an ordinary Lua error.
    EXPECT_FALSE(r[4].asFlag());
    // The script scrambles "abc" and then applies the same call to the result, which checks that
    // the scramble undoes itself through the string copies.
    EXPECT_EQ(r[5], Value("abc"));
    EXPECT_EQ(r[6], Value("Lua/ui/login.lua"));
    EXPECT_EQ(r[7].asInteger(), 2);
    EXPECT_EQ(r[8].asInteger(), 2);
    EXPECT_TRUE(r[9].isNull());
    s.doString("FileUtils.Dispose()");
    // The script left "x" in the set, so this proves that Dispose cleared something.
    EXPECT_TRUE(FileUtils::luaLoadedFiles.empty());
}

} // namespace
} // namespace zq
