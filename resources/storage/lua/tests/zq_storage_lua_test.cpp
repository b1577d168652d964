/*
 * Runs one script that stores values and a second one, in a new engine and a new Lua state over
 * the same folder, that reads them back.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/lua/lua_state.h"
#include "resources/storage/lua/storage_lua.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace zq {
namespace {

namespace fs = std::filesystem;

TEST(ZqStorageLuaTest, ScriptsStoreAndReadBackAcrossARestart) {
    // The process id keeps test processes running side by side apart, and the folder is emptied
    // first in case an earlier run left it behind.
    fs::path root = fs::temp_directory_path() / ("zq_storage_lua_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    LogCapture log;
    {
        // This engine must be gone before the next one opens, so the block proves that the values
        // come from disk and not from memory.
        Engine engine;
        engine.application().persistentDataPath = root.string();
        lua::LuaState s;
        registerStorageLua(s);
        s.doString(R"(
            ZqStorageTool.SetString("greeting", "a b/c")
            ZqStorageTool.SetInt("quality_level", 3)
            ZqStorageTool.SetFloat("volume", 0.5)
            ZqStorageTool.SaveData()
        )");
    }
    Engine engine;
    engine.application().persistentDataPath = root.string();
    lua::LuaState s;
    registerStorageLua(s);
    auto r = s.doString(R"(
        return ZqStorageTool.GetString("greeting"), ZqStorageTool.GetInt("quality_level"),
               ZqStorageTool.GetFloat("volume"), ZqStorageTool.GetString("missing"),
               ZqStorageTool.GetString("missing", "d"), ZqStorageTool.GetInt("missing", 4)
    )");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(*r[0].asText(), "a b/c");
    EXPECT_EQ(r[1].asInteger(), 3);
    // 0.5 has an exact binary form, so the way through float loses nothing.
    EXPECT_EQ(r[2].asNumber(), 0.5);
    // A missing key without a default gives the script an empty text, not nil.
    EXPECT_EQ(*r[3].asText(), "");
    EXPECT_EQ(*r[4].asText(), "d");
    EXPECT_EQ(r[5].asInteger(), 4);
    fs::remove_all(root);
}

} // namespace
} // namespace zq
