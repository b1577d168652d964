#include "resources/update/zq_update_mgr_new.h"

#include "resources/update/tests/update_stage_fixture.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "tools/contentpack/content_packer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;
using test_support::readText;
using update_test::put;
using update_test::runAndMark;

// Scripts in a remote bundle "lua" with their index "Lua/AllLuaFileNames",
// over a content system whose bundle cache starts empty.
class LuaBundleStageTest : public update_test::UpdateStageTest {
protected:
    LuaBundleStageTest() : UpdateStageTest("lua_bundle_stage") {}
    void SetUp() override {
        UpdateStageTest::SetUp();
        wake();
        // Twelve scripts, two of one name in different folders.
        keys = {"Lua/Main", "Lua/ui/Main", "Lua/battle/Main"};
        for (int i = 0; i < 9; ++i) keys.push_back("Lua/lib/m" + std::to_string(i));
        std::string index;
        // The index lists one key per line without an extension. The sources end in .txt, while
        // the stage writes the same key with .lua.
        for (const auto& k : keys) {
            put(dir / "src" / (k + ".txt"), "-- " + k);
            index += k + "\n";
        }
        put(dir / "src" / "Lua" / "AllLuaFileNames.txt", index);
        pack();
        update_test::recordEvents(trace, {1161, 1168, 1169});
    }
    // The controller goes first, then the content system its stage reads from, and the base
    // fixture last.
    void TearDown() override {
        if (mgrObject) destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        cs.reset();
        UpdateStageTest::TearDown();
    }
    // Needs the sources in place, as it packs what is on disk at that moment. A test that changes
    // them calls it again, which also replaces the content system.
    void pack() {
        put(dir / "src" / "pack.json", R"({"id": "main", "version": "1", "bundles": {"Lua": {"remote": true}}})");
        tools::PackOptions o;
        o.remoteLoadPath = "file://" + (dir / "remote").string();
        tools::ContentPacker::pack((dir / "src").string(), (dir / "remote").string(), o);
        cs = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "remote").string(), (dir / "persist" / "cache").string(), {}});
        auto init = cs->initialize();
        ASSERT_TRUE(runUntil([&] { return init->isDone(); }));
    }
    // Waits for either the end of the routine or the failure event 1161:-1, so a refused index
    // returns false instead of waiting for a finish that never comes. waitIdle() lets outstanding
    // work end before the controller is destroyed.
    bool refresh() {
        auto& m = controller();
        bool done = false;
        m.startRoutine(runAndMark(m.ConfirmLuaUpdateByBundle(), &done));
        const bool ok = runUntil([&] { return done || traced("1161:-1"); });
        world->waitIdle();
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        return ok && done;
    }
    // Reports of the step LUA_FILE_UNZIP_SUCCESS since the last controller was made.
    std::size_t scriptReports() { return analyticsCount(R"(\"loading_update_success\":\"7\")"); }

    std::vector<std::string> keys;
    std::unique_ptr<content::ContentSystem> cs;
};

TEST_F(LuaBundleStageTest, TheScriptsAreWrittenFromTheirBundleAndTheIndexLast) {
    LogCapture log;
    put(persist("Lua/old.lua"), "stale");
    ASSERT_TRUE(refresh()) << ::testing::PrintToString(trace);
    // Three keys end in "Main"; comparing each file with its full key shows that the folders are
    // kept and none overwrites another.
    for (const auto& k : keys) EXPECT_EQ(readText(persist(k + ".lua")), "-- " + k) << k;
    EXPECT_FALSE(fs::exists(persist("Lua/old.lua"))) << "the folder is emptied first";
    EXPECT_EQ(readText(persist("Lua/AllLuaFileNames")), readText(dir / "src/Lua/AllLuaFileNames.txt"));
    const auto lines = log.texts(LogLevel::Info);
    auto has = [&lines](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("ZqUD AllLFilePath: " + persist("Lua/AllLuaFileNames").string()));
    EXPECT_TRUE(has("ZqUD LNeedUd: true"));
    EXPECT_TRUE(has("ZqUD LExtracted: false"));
    // The bar after the first and the eleventh file (of twelve), each with its line.
    EXPECT_TRUE(traced("1169:0.6"));
    // The scripts take the bar from 0.6 to 1: 0.6 + 0.4 * 1/12 = 0.633333 and 0.6 + 0.4 * 11/12 =
    // 0.966667. The text goes up to the next whole percent, so 63.3 reads "64%".
    EXPECT_TRUE(traced("1169:0.633333"));
    EXPECT_TRUE(traced("1168:64%"));
    EXPECT_TRUE(traced("1169:0.966667"));
    EXPECT_TRUE(traced("1168:97%"));
    // This line is logged twice in a run that succeeds, so its presence does not mean that the
    // stage failed.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "InitGame ConfirmLuaUpdate failed !"), 2);
    EXPECT_EQ(scriptReports(), 1u);
    EXPECT_FALSE(traced("1161:-1"));
}

TEST_F(LuaBundleStageTest, ACurrentIndexWithItsFilesChangesNothing) {
    ASSERT_TRUE(refresh());
    // A marker that is not in the index: it survives only as long as the folder is not emptied,
    // and it is gone after the second refresh below.
    put(persist("Lua/mine.lua"), "kept");
    LogCapture log;
    trace.clear();
    ASSERT_TRUE(refresh());
    EXPECT_TRUE(log.contains("ZqUD LNeedUd: false"));
    EXPECT_TRUE(log.contains("ZqUD LExtracted: true"));
    EXPECT_EQ(readText(persist("Lua/mine.lua")), "kept");
    EXPECT_EQ(scriptReports(), 0u) << "nothing refreshed, nothing reported";

    // The start-up step deletes a stale index: the cached bundle serves the refresh.
    fs::remove(persist("Lua/AllLuaFileNames"));
    ASSERT_TRUE(refresh());
    EXPECT_FALSE(fs::exists(persist("Lua/mine.lua")));
    EXPECT_TRUE(fs::exists(persist("Lua/AllLuaFileNames")));
    EXPECT_EQ(readText(persist("Lua/ui/Main.lua")), "-- Lua/ui/Main");
    EXPECT_EQ(scriptReports(), 1u);
}

// The index is downloaded text: a key that climbs out of the update folder
// stops the stage before anything is written for it.
TEST_F(LuaBundleStageTest, AnIndexKeyOutsideTheFolderIsRefused) {
    put(dir / "src" / "Lua" / "AllLuaFileNames.txt", "Lua/Main\nLua/../../escape\n");
    // Clears the old bundle output so that pack() builds the remote folder from the changed index
    // alone.
    fs::remove_all(dir / "remote");
    pack();
    LogCapture log;
    EXPECT_FALSE(refresh());
    EXPECT_TRUE(traced("1161:-1"));
    EXPECT_TRUE(log.contains("Lua/../../escape"));
    EXPECT_FALSE(fs::exists(dir / "persist" / "escape.lua"));
    // An index left behind could make a later run take the scripts for current, so a refused one
    // must not be stored.
    EXPECT_FALSE(fs::exists(persist("Lua/AllLuaFileNames")));
}

} // namespace
} // namespace zq
