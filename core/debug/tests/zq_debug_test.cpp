/*
 * Checks the debug log from the call to the bytes on disk, with a fixed clock that makes each time
 * stamp exact. Console lines are read back through LogCapture, file lines from log.txt in a
 * temporary folder. The file tests follow the order the logger needs: switch file output on, log,
 * open the file with ResetLog, then write with FlushLog. ZqDebug keeps its state in statics, so
 * the fixture resets it before and after each test.
 */
#include "core/debug/zq_debug.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;

// 14:03:07.250 on 5 March 2024.
constexpr std::int64_t k20240305_140307_250 = 1709647387250; // a Tuesday, UTC
// One day in milliseconds: 24 * 60 * 60 * 1000.
constexpr std::int64_t kDay = 86400000;

class ZqDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root); // a first start: no persistent folder yet
        engine.application().persistentDataPath = root.string();
        ZqDebug::ResetForTests();
    }
    void TearDown() override { ZqDebug::ResetForTests(); }

    // Declared before engine, whose options take it: members are initialised in the order of their
    // declaration. For the same reason tmp comes before root.
    std::shared_ptr<FixedWallClock> clock = std::make_shared<FixedWallClock>(k20240305_140307_250, 0);
    LogCapture log;
    Engine engine{EngineOptions{nullptr, clock, 1}};
    test_support::TempDir tmp{"zq_debug"};
    const fs::path& root = tmp.path();
};

TEST_F(ZqDebugTest, ConsoleAndFileLinesWithTheirTimeStamps) {
    ZqDebug::IsOutputFile = true;
    ZqDebug::Log(Zq_CATEGORY::NETWORK, "connected");
    ASSERT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{"[NETWORK][14:03:07.250]connected"});
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());

    // The line was logged before a file was open and has waited in the cache; ResetLog opens the
    // file and FlushLog writes it.
    ZqDebug::ResetLog();
    ZqDebug::FlushLog();
    // The file puts the time before the category, the console the reverse. The line carries its
    // own newline and FlushLog adds another, hence the two.
    EXPECT_EQ(test_support::readText(root / "log.txt"), "[14:03:07.250][NETWORK]connected\n\n");
    EXPECT_EQ(*ZqDebug::LogPath(), root.string() + "/log.txt");
}

// A combined value matches no case label in CategoryName, so it prints in decimal, as does the
// unnamed 11. The level comes from the ERROR bit alone, so NETWORK with ERROR is still an error.
TEST_F(ZqDebugTest, TheErrorBitRoutesToTheErrorLogAndACombinedCategoryIsANumber) {
    struct Case {
        Zq_CATEGORY category;
        LogLevel level;
        const char* line;
    } cases[] = {
        {Zq_CATEGORY::NETWORK | Zq_CATEGORY::ERROR, LogLevel::Error, "[1048578][14:03:07.250]m"},
        {Zq_CATEGORY::ERROR, LogLevel::Error, "[ERROR][14:03:07.250]m"},
        {Zq_CATEGORY::BATTLE, LogLevel::Info, "[BATTLE][14:03:07.250]m"},
        {static_cast<Zq_CATEGORY>(11), LogLevel::Info, "[11][14:03:07.250]m"},
    };
    for (const auto& c : cases) {
        log.clear();
        ZqDebug::Log(c.category, "m");
        ASSERT_EQ(log.entries().size(), 1u) << c.line;
        EXPECT_EQ(log.entries()[0].level, c.level) << c.line;
        EXPECT_EQ(log.entries()[0].text, c.line);
    }
}

TEST_F(ZqDebugTest, TheContextObjectTravelsWithTheLine) {
    GameObject& hero = GameObject::create("hero");
    ZqDebug::Log(Zq_CATEGORY::SCENE, "moved", &hero);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].context, "hero");
}

// The shorter overloads and the list overloads produce no output even with both switches on;
// callers that want a line must pass a category and a message without a bool in third place.
TEST_F(ZqDebugTest, OnlyTheFullEntryPointWrites) {
    ZqDebug::IsOutputFile = true;
    ZqDebug::Error("e");
    ZqDebug::Log(std::string_view("m"), true);
    ZqDebug::Log(Zq_CATEGORY::INFO, "m", true);
    ZqDebug::Log(std::vector<std::string>{"a", "b"});
    ZqDebug::Log(Zq_CATEGORY::INFO, std::vector<std::string>{"a", "b"});
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(ZqDebug::PendingLines(), 0u);
}

TEST_F(ZqDebugTest, BothSwitchesOffProduceAndBufferNothing) {
    ZqDebug::ApplyStartupSwitches(0, 0);
    EXPECT_FALSE(ZqDebug::IsOutputCategory(Zq_CATEGORY::INFO));
    ZqDebug::Log(Zq_CATEGORY::INFO, "m");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(ZqDebug::PendingLines(), 0u);
    // Any value but 0 switches on; an absent key leaves the switch.
    ZqDebug::ApplyStartupSwitches(2, std::nullopt);
    EXPECT_TRUE(ZqDebug::IsOutputConsole);
    EXPECT_FALSE(ZqDebug::IsOutputFile);
    ZqDebug::ApplyStartupSwitches(std::nullopt, 1);
    EXPECT_TRUE(ZqDebug::IsOutputFile);
    // File only: buffered, not on the console.
    ZqDebug::IsOutputConsole = false;
    ZqDebug::Log(Zq_CATEGORY::INFO, "m");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(ZqDebug::PendingLines(), 1u);
}

TEST_F(ZqDebugTest, TwoFlushesWriteEachLineOnceAndLinesWaitForAnOpenFile) {
    ZqDebug::IsOutputConsole = false;
    ZqDebug::IsOutputFile = true;
    ZqDebug::Log(Zq_CATEGORY::DATA, "one");
    ZqDebug::FlushLog(); // no file yet: kept
    EXPECT_EQ(ZqDebug::PendingLines(), 1u);
    ZqDebug::ResetLog();
    // isAsync puts this line into the locked list, so the flush has to empty both caches; the
    // plain list is written first.
    ZqDebug::Log(Zq_CATEGORY::DATA, "two", nullptr, true);
    ZqDebug::FlushLog();
    // Finds both caches empty and writes nothing, so each line appears once.
    ZqDebug::FlushLog();
    EXPECT_EQ(test_support::readText(root / "log.txt"),
              "[14:03:07.250][DATA]one\n\n[14:03:07.250][DATA]two\n\n");
    EXPECT_EQ(ZqDebug::PendingLines(), 0u);
}

TEST_F(ZqDebugTest, LinesFromOtherThreadsAllArrive) {
    ZqDebug::IsOutputConsole = false;
    ZqDebug::IsOutputFile = true;
    ZqDebug::ResetLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Worker threads must pass isAsync: only that path takes objLock, while the plain list
            // has no lock.
            for (int i = 0; i < 100; ++i)
                ZqDebug::Log(Zq_CATEGORY::LUA, "t" + std::to_string(t), nullptr, true);
        });
    // Flushes while the workers are still logging, so lines are taken out and added at the same
    // time.
    for (int i = 0; i < 50; ++i) ZqDebug::FlushLog();
    for (auto& th : threads) th.join();
    // After the joins no more lines can arrive; this flush collects what the earlier ones missed.
    ZqDebug::FlushLog();
    std::string text = test_support::readText(root / "log.txt");
    std::size_t lines = 0;
    for (std::size_t p = text.find("[LUA]"); p != std::string::npos; p = text.find("[LUA]", p + 1)) ++lines;
    // 4 threads of 100 lines each. Only the count is checked, since the order between threads is
    // not fixed.
    EXPECT_EQ(lines, 400u);
}

// The log keeps the lines of one calendar date: the whole date is compared.
TEST_F(ZqDebugTest, TheLogStartsAgainOnAnotherDate) {
    // An hour earlier is 13:03:07 on the same date, so the file is kept. 29 days earlier is 5
    // February, as February 2024 has 29 days: the day number matches but the month does not.
    struct Case {
        const char* name;
        std::int64_t createdAt;
        bool kept;
    } cases[] = {
        {"same day", k20240305_140307_250 - 3600000, true},
        {"the day before", k20240305_140307_250 - kDay, false},
        {"same day of the month before", k20240305_140307_250 - 29 * kDay, false},
        {"same day of the year before", k20240305_140307_250 - 365 * kDay, false},
    };
    ZqDebug::IsOutputConsole = false;
    ZqDebug::IsOutputFile = true;
    for (const auto& c : cases) {
        ZqDebug::ResetForTests();
        // ResetForTests has put the switches back to console only, so they are set again for each
        // case.
        ZqDebug::IsOutputConsole = false;
        ZqDebug::IsOutputFile = true;
        // ResetForTests also cleared the path, so ResetLog asks for the folder again and makes it
        // anew.
        fs::remove_all(root);
        clock->set(c.createdAt);
        ZqDebug::ResetLog();
        ZqDebug::Log(Zq_CATEGORY::INFO, "old");
        ZqDebug::FlushLog();
        // Closes the file as at the end of a run; the second ResetLog then decides, under the
        // later clock, whether "old" stays.
        ZqDebug::Destroy();
        clock->set(k20240305_140307_250);
        ZqDebug::ResetLog();
        std::string text = test_support::readText(root / "log.txt");
        EXPECT_EQ(text.find("old") != std::string::npos, c.kept) << c.name;
    }
}

// A missing date file reads as empty text, which equals no date, so the old content is dropped and
// today's date is written.
TEST_F(ZqDebugTest, ALogWithoutItsDateStartsAgain) {
    ZqDebug::IsOutputFile = true;
    fs::create_directories(root);
    std::ofstream(root / "log.txt") << "from before\n";
    ZqDebug::ResetLog();
    EXPECT_EQ(test_support::readText(root / "log.txt"), "");
    EXPECT_EQ(test_support::readText(root / "log.txt.created"), "2024-03-05\n");
}

// File output is off by default, so ResetLog returns before it has chosen a path.
TEST_F(ZqDebugTest, ResetLogDoesNothingWithoutFileOutput) {
    ZqDebug::ResetLog();
    EXPECT_FALSE(fs::exists(root / "log.txt"));
    EXPECT_FALSE(ZqDebug::LogPath());
}

TEST_F(ZqDebugTest, AssertWritesItsMessageOnlyWhenFalse) {
    ZqDebug::Assert(true, "fine");
    ZqDebug::Assert(false, "broken");
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"broken"});
}

} // namespace
} // namespace zq
