/*
 * Tests a store of string, int and float values that is kept in a text file. Typically a test
 * changes values through one PlayerPrefs and reads them back through another opened on the same
 * path, so the comparison covers the file and not just memory. Save hands the values to a writer
 * thread and does not throw; Flush is the call that throws when the write failed. The crash tests
 * also look at the temporary file beside the store, which the next open must remove.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/player_prefs.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zq {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
protected:
    test_support::TempDir tmp{"zq_prefs"};
    const fs::path& root = tmp.path();
    std::string file = (root / "prefs.dat").string();
    LogCapture log;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReopen) {
    {
        PlayerPrefs p(file);
        // The line feed and the percent sign would clash with a format that has one entry a line
        // and % as its escape sign, so this value comes back only if the writer escapes them.
        p.SetString("name", "a b\n%c\xe4\xb8\xad");
        p.SetString("key with blanks\tand tabs", "");
        // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int
        // before the minus sign is applied.
        p.SetInt("frame", -2147483647 - 1);
        p.SetFloat("volume", 0.1f);
        p.SetFloat("inf", std::numeric_limits<float>::infinity());
        EXPECT_TRUE(p.dirty());
        p.Save();
        EXPECT_FALSE(p.dirty());
    }
    // The first store is gone by now, so its destructor must have let the pending write finish;
    // there is no Flush above.
    PlayerPrefs q(file);
    EXPECT_EQ(q.GetString("name"), "a b\n%c\xe4\xb8\xad");
    EXPECT_TRUE(q.HasKey("key with blanks\tand tabs"));
    EXPECT_EQ(q.GetString("key with blanks\tand tabs", "d"), "");
    EXPECT_EQ(q.GetInt("frame"), -2147483647 - 1);
    EXPECT_EQ(q.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isinf(q.GetFloat("inf")));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(PlayerPrefsTest, DefaultsForMissingKeysAndForOtherKinds) {
    PlayerPrefs p(file);
    p.SetInt("n", 7);
    EXPECT_EQ(p.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(p.GetInt("missing", 3), 3);
    EXPECT_EQ(p.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(p.GetString("n", "dflt"), "dflt");
    EXPECT_EQ(p.GetFloat("n", 2.5f), 2.5f);
    EXPECT_FALSE(p.HasKey("missing"));
    p.DeleteKey("n");
    EXPECT_FALSE(p.HasKey("n"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostWithoutSave) {
    {
        PlayerPrefs p(file);
        p.SetInt("a", 1);
        p.Save();
        p.SetInt("a", 2);
    }
    PlayerPrefs q(file);
    EXPECT_EQ(q.GetInt("a"), 1);
}

// A crash part way through a save leaves only the temporary file behind; the
// store then reads as it was before that save.
TEST_F(PlayerPrefsTest, ASaveInterruptedHalfWayLeavesTheOldStore) {
    std::map<std::string, PlayerPrefs::Entry, std::less<>> next;
    {
        PlayerPrefs p(file);
        p.SetString("lang", "en");
        p.SetInt("quality", 1);
        p.Save();
        next = {{"lang", std::string("fr")}, {"quality", std::int32_t(3)}, {"extra", 1.0f}};
    }
    // The bytes a finished save of next would hold. The cuts leave an empty temporary, half of
    // one, and one that lacks just its last line feed.
    std::string full = PlayerPrefs::serialize(next);
    std::string before = test_support::readText(file);
    for (std::size_t cut : {std::size_t(0), full.size() / 2, full.size() - 1}) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before q opens. The file is written anew for each cut because opening q deletes it.
        std::ofstream(file + ".tmp", std::ios::binary) << full.substr(0, cut);
        PlayerPrefs q(file);
        EXPECT_EQ(q.GetString("lang"), "en") << cut;
        EXPECT_EQ(q.GetInt("quality"), 1) << cut;
        EXPECT_FALSE(q.HasKey("extra")) << cut;
        EXPECT_FALSE(fs::exists(file + ".tmp")) << cut;
        EXPECT_EQ(test_support::readText(file), before);
    }
}

TEST_F(PlayerPrefsTest, ADamagedFileKeepsTheEntriesBeforeTheDamage) {
    struct Case {
        const char* text;
        std::size_t kept;
    } cases[] = {
        {"ZQPREFS 1\ni a 1\ni b 2\nEND\n", 2},
        {"ZQPREFS 1\ni a 1\ni b 2\n", 2},      // no trailer: cut short
        {"ZQPREFS 1\ni a 1\ni b 2", 1},        // last line without its end
        {"ZQPREFS 1\ni a 1\nx b 2\nEND\n", 1}, // unknown kind
        {"ZQPREFS 1\ni a 1\ni b 99999999999\nEND\n", 1},
        {"ZQPREFS 1\ns a%2\nEND\n", 0},    // broken escape
        {"ZQPREFS 1\nf a 3f80\nEND\n", 0}, // short float
        {"garbage", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        std::map<std::string, PlayerPrefs::Entry, std::less<>> out;
        bool ok = PlayerPrefs::parse(c.text, out);
        // True for the first case alone: the second also keeps 2 entries but lacks the trailer,
        // and the others that end in END keep fewer than 2.
        EXPECT_EQ(ok, c.kept == 2 && std::string(c.text).ends_with("END\n")) << c.text;
        EXPECT_EQ(out.size(), c.kept) << c.text;
    }
    std::ofstream(file, std::ios::binary) << "ZQPREFS 1\ni a 1\nbroken\n";
    PlayerPrefs p(file);
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(PlayerPrefsTest, AFailedWriteIsLoggedOnceAndLeavesTheStoreDirty) {
    // Opened while the folder does not exist, which counts as an empty store and logs nothing; the
    // plain file made next then blocks the folder from being created.
    PlayerPrefs p((root / "no-such-dir-is-a-file" / "prefs.dat").string());
    std::ofstream(root / "no-such-dir-is-a-file") << "x";
    p.SetInt("a", 1);
    EXPECT_NO_THROW(p.Save()) << "the write runs on the store's own thread";
    EXPECT_THROW(p.Flush(), std::runtime_error);
    EXPECT_TRUE(p.dirty());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("PlayerPrefs: cannot write"));
    // Once the folder can be made, the next save writes it and the store is clean.
    fs::remove(root / "no-such-dir-is-a-file");
    p.Save();
    p.Flush();
    EXPECT_FALSE(p.dirty());
    EXPECT_EQ(PlayerPrefs((root / "no-such-dir-is-a-file" / "prefs.dat").string()).GetInt("a"), 1);
}

// Saves that come faster than the disk are joined: the file ends with the
// newest store, whole.
TEST_F(PlayerPrefsTest, SavesInARowEndWithTheNewestStore) {
    PlayerPrefs p(file);
    for (int i = 0; i < 200; ++i) {
        p.SetInt("n", i);
        // Length and letter both follow i, so a stale file shows. Round 199 gives 19900 times r,
        // as 199 % 26 is 17.
        p.SetString("blob", std::string(static_cast<std::size_t>(i) * 100, 'a' + static_cast<char>(i % 26)));
        p.Save();
    }
    EXPECT_FALSE(p.dirty());
    p.Flush();
    PlayerPrefs q(file);
    EXPECT_EQ(q.GetInt("n"), 199);
    EXPECT_EQ(q.GetString("blob"), std::string(19900, 'a' + 199 % 26));
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// A process killed while its writer thread saves leaves the old store or the
// new one, each whole: every saved store holds a number and a text made from
// it, and the file read back must hold a matching pair.
TEST_F(PlayerPrefsTest, AProcessKilledDuringAWriteLeavesTheOldOrTheNewStore) {
    // Lengths repeat every 7 numbers and letters every 26, so neighbours differ in both: 1 gives
    // 25000 times b, 2 gives 30000 times c.
    auto blobOf = [](int n) { return std::string(20000 + static_cast<std::size_t>(n % 7) * 5000, 'a' + static_cast<char>(n % 26)); };
    {
        // Saved and closed before the first fork, so even the first round has a whole store to
        // fall back on, and this store's writer thread is not running when the process forks.
        PlayerPrefs first(file);
        first.SetInt("n", 0);
        first.SetString("blob", blobOf(0));
        first.Save();
    }
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs p(file);
            for (int n = 1;; ++n) {
                p.SetInt("n", n);
                p.SetString("blob", blobOf(n));
                p.Save();
                if (n % 8 == 0) p.Flush();
            }
        }
        // From 5 ms in the first round to 82 ms in the last, so that the kill falls at different
        // points of the child's work.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << round;
        log.clear();
        PlayerPrefs back(file);
        const int n = back.GetInt("n", -1);
        EXPECT_GE(n, 0) << round;
        EXPECT_EQ(back.GetString("blob"), blobOf(n)) << round << ": a mixture of two stores";
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << round;
        EXPECT_FALSE(fs::exists(file + ".tmp")) << round << ": the interrupted temporary is dropped";
    }
}

TEST_F(PlayerPrefsTest, TheEngineKeepsItsStoreInPersistentStorageAndSavesAtShutDown) {
    {
        Engine engine;
        engine.application().persistentDataPath = root.string();
        // No Save here: the value reaches the file when the engine is destroyed, unlike a bare
        // PlayerPrefs, which drops unsaved changes.
        engine.prefs().SetString("DomesticPrivacyAgreed", "1");
    }
    Engine engine;
    engine.application().persistentDataPath = root.string();
    EXPECT_EQ(engine.prefs().path(), root.string() + "/prefs.dat");
    EXPECT_EQ(engine.prefs().GetString("DomesticPrivacyAgreed"), "1");
}

} // namespace
} // namespace zq
