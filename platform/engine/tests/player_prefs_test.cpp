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
        p.SetString("name", "a b\n%c\xe4\xb8\xad");
        p.SetString("key with blanks\tand tabs", "");
        p.SetInt("frame", -2147483647 - 1);
        p.SetFloat("volume", 0.1f);
        p.SetFloat("inf", std::numeric_limits<float>::infinity());
        EXPECT_TRUE(p.dirty());
        p.Save();
        EXPECT_FALSE(p.dirty());
    }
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
    std::string full = PlayerPrefs::serialize(next);
    std::string before = test_support::readText(file);
    for (std::size_t cut : {std::size_t(0), full.size() / 2, full.size() - 1}) {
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
        EXPECT_EQ(ok, c.kept == 2 && std::string(c.text).ends_with("END\n")) << c.text;
        EXPECT_EQ(out.size(), c.kept) << c.text;
    }
    std::ofstream(file, std::ios::binary) << "ZQPREFS 1\ni a 1\nbroken\n";
    PlayerPrefs p(file);
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(PlayerPrefsTest, ASaveThatCannotWriteThrowsAndKeepsTheFile) {
    PlayerPrefs p((root / "no-such-dir-is-a-file" / "prefs.dat").string());
    std::ofstream(root / "no-such-dir-is-a-file") << "x";
    p.SetInt("a", 1);
    EXPECT_THROW(p.Save(), std::runtime_error);
    EXPECT_TRUE(p.dirty());
}

TEST_F(PlayerPrefsTest, TheEngineKeepsItsStoreInPersistentStorageAndSavesAtShutDown) {
    {
        Engine engine;
        engine.application().persistentDataPath = root.string();
        engine.prefs().SetString("DomesticPrivacyAgreed", "1");
    }
    Engine engine;
    engine.application().persistentDataPath = root.string();
    EXPECT_EQ(engine.prefs().path(), root.string() + "/prefs.dat");
    EXPECT_EQ(engine.prefs().GetString("DomesticPrivacyAgreed"), "1");
}

} // namespace
} // namespace zq
