/*
 * Tests the text, path, file, log and clock helpers of ZqUtil. The text tests need no engine and
 * run from tables of inputs and expected results. The file tests share a fixture that points the
 * engine's folders into a temporary directory and fixes its wall clock, so exact paths and time
 * stamps can be compared and real files read back.
 */
#include "core/debug/zq_debug.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Milliseconds since 1970 for 14:03:07.250 UTC on the day in the name.
constexpr std::int64_t k20240305_140307_250 = 1709647387250;

TEST(ZqUtilTextTest, GetFileName) {
    struct Case {
        std::string_view path, name;
    } cases[] = {
        {"Lua/ui/main.lua", "main"},
        {"C:\\x\\y.tar.gz", "y.tar"},
        {"bare", "bare"},
        {"a\\b/c.txt", "b/c"}, // the last backslash wins over a later slash
        {"dir.v2/file", "file"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZqUtil::GetFileName(c.path), c.name) << c.path;
}

// The limits are strict: 1048576 is still written in K, and one byte more switches to M. 1152 /
// 1024 is exactly 1.125, a true half, and must give 1.13; 10240000000 / 1048576 is 9765.625 and
// gives 9765.63.
TEST(ZqUtilTextTest, GetDownloadResSizeDecRoundsHalvesUp) {
    struct Case {
        std::int64_t a, b;
        std::string_view text;
    } cases[] = {
        {500, 2048, "500/2.00K"},
        {1024, 1025, "1024/1.00K"},
        {1152, 0, "1.13K/0"},
        {1048576, 3145728, "1024.00K/3.00M"},
        {1048577, 1179648, "1.00M/1.13M"},
        {-5, 1535, "-5/1.50K"},
        {10240000000, 1, "9765.63M/1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZqUtil::GetDownloadResSizeDec(c.a, c.b), c.text) << c.a << " " << c.b;
}

TEST(ZqUtilTextTest, TrimTakesUnicodeSpacesToo) {
    EXPECT_EQ(ZqUtil::Trim("  a b\t\r\n"), "a b");
    // The ideographic space U+3000 and the no-break space U+00A0 take three and two bytes, so
    // trimming byte by byte would miss them.
    EXPECT_EQ(ZqUtil::Trim("\xe3\x80\x80x\xc2\xa0"), "x");
    EXPECT_EQ(ZqUtil::Trim(" \t "), "");
    EXPECT_EQ(ZqUtil::Trim("\xe4\xb8\xad"), "\xe4\xb8\xad");
    EXPECT_EQ(ZqUtil::Trim(" \xe4"), "\xe4"); // a cut sequence is not a space
}

TEST(ZqUtilTextTest, TheSharedBuilderIsOneAndComesEmpty) {
    std::string& a = ZqUtil::GetStringBuilder();
    a += "text";
    std::string& b = ZqUtil::GetStringBuilder();
    EXPECT_EQ(&a, &b);
    // The second request also emptied the text seen through the first reference.
    EXPECT_TRUE(b.empty());
}

class ZqUtilFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the package folder is made here; the persistent one is left out so the tests can
        // see it being created.
        fs::create_directories(root / "package");
        auto& a = engine.application();
        a.persistentDataPath = (root / "persistent").string();
        a.streamingAssetsPath = (root / "package").string();
        a.dataPath = "/data/app/com.zq.client/base.apk";
        a.temporaryCachePath = (root / "cache").string();
    }
    fs::path update() const { return root / "persistent" / "AB_Android"; }

    // Member order matters: the engine is built from the clock, and root refers to the path held
    // by tmp. The 60 puts local time one hour ahead of UTC.
    std::shared_ptr<FixedWallClock> clock = std::make_shared<FixedWallClock>(k20240305_140307_250, 60);
    LogCapture log;
    Engine engine{EngineOptions{nullptr, clock, 1}};
    test_support::TempDir tmp{"zq_util"};
    const fs::path& root = tmp.path();
};

TEST_F(ZqUtilFilesTest, PathsOfTheFolders) {
    EXPECT_FALSE(fs::exists(update()));
    EXPECT_EQ(ZqUtil::GetPersistentPath(), update().string() + "/");
    EXPECT_TRUE(fs::is_directory(update()));
    // The third slash after "file:" is the leading one of dataPath.
    EXPECT_EQ(ZqUtil::GetStreamAssetsPath(), "jar:file:///data/app/com.zq.client/base.apk!/assets/");
    EXPECT_EQ(ZqUtil::GetStreamAssetsPathForPc(), "/data/app/com.zq.client/base.apk!assets/");
    EXPECT_EQ(ZqUtil::GetTemporaryPath(), (root / "cache").string() + "/");
}

TEST_F(ZqUtilFilesTest, WriteReadAndDeleteInTheUpdateFolderAndItsSubFolders) {
    ZqUtil::WriteAllTextToPersistentFile("ServerSetting.txt", "dev\n1");
    EXPECT_EQ(test_support::readText(update() / "ServerSetting.txt"), "dev\n1");
    // Shorter than the first text, so a write that did not truncate would leave old bytes behind.
    ZqUtil::WriteAllTextToPersistentFile("ServerSetting.txt", "x");
    EXPECT_EQ(*ZqUtil::GetFileContent("ServerSetting.txt"), "x");
    ZqUtil::WriteAllTextToPersistentFile("saves/slot1/a.json", "{}");
    EXPECT_EQ(*ZqUtil::GetFileContent("saves/slot1/a.json"), "{}");
    ZqUtil::DeletePersistentFile("saves/slot1/a.json");
    EXPECT_FALSE(fs::exists(update() / "saves" / "slot1" / "a.json"));
    EXPECT_NO_THROW(ZqUtil::DeletePersistentFile("never.txt"));
    EXPECT_FALSE(ZqUtil::GetFileContent("never.txt"));
}

TEST_F(ZqUtilFilesTest, FileNamesOutsideTheUpdateFolderAreRefused) {
    fs::create_directories(root / "persistent");
    // The file sits one level above the update folder, just where "../prefs.dat" would land.
    std::ofstream(root / "persistent" / "prefs.dat") << "keep";
    for (std::string_view bad :
         {"../prefs.dat", "/etc/passwd", "a/../../prefs.dat", "", "C:\\x", "..\\prefs.dat"}) {
        EXPECT_THROW(ZqUtil::WriteAllTextToPersistentFile(bad, "x"), std::invalid_argument) << bad;
        EXPECT_THROW(ZqUtil::DeletePersistentFile(bad), std::invalid_argument) << bad;
        EXPECT_THROW(ZqUtil::GetFileContent(bad), std::invalid_argument) << bad;
    }
    EXPECT_EQ(test_support::readText(root / "persistent" / "prefs.dat"), "keep");
}

TEST_F(ZqUtilFilesTest, WriteLogMakesItsFolderAndNeverReplacesALog) {
    std::string first = ZqUtil::WriteLog("one");
    // The clock stands still, so both logs fall in the same second and the second needs a suffix.
    std::string second = ZqUtil::WriteLog("two");
    fs::path dir = root / "persistent" / "TestLog";
    // The name uses local time, 15 h rather than 14 h UTC, and only the space and colons became
    // underscores.
    EXPECT_EQ(first, (dir / "2024-03-05_15_03_07Log.txt").string());
    EXPECT_EQ(second, (dir / "2024-03-05_15_03_07Log_2.txt").string());
    EXPECT_EQ(test_support::readText(first), "one\n");
    EXPECT_EQ(test_support::readText(second), "two\n");
    EXPECT_TRUE(log.contains("已生成对应的Log文件 Path : " + first));
}

TEST_F(ZqUtilFilesTest, TimesComeFromTheEngineClocks) {
    EXPECT_EQ(ZqUtil::GetDateTimeNowStr(true), "2024-03-05 14:03:07.250");
    EXPECT_EQ(ZqUtil::GetDateTimeNowStr(false), "2024-03-05 15:03:07.250");
}

TEST_F(ZqUtilFilesTest, SetDebugLogSwitchesTheLoggersConsole) {
    ZqUtil::SetDebugLog(false);
    EXPECT_FALSE(ZqDebug::IsOutputConsole);
    // The flag is static, so the test ends with the console switched on for those that follow.
    ZqUtil::SetDebugLog(true);
    EXPECT_TRUE(ZqDebug::IsOutputConsole);
}

} // namespace
} // namespace zq
