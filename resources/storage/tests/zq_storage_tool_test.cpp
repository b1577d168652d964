/*
 * Tests the preference front against a real engine on a temporary folder: the escaped text form,
 * defaults, restarts, interrupted and failing saves, and the JSON object files. The escape cases
 * are pure text and need no engine. The others go through the StorageTest fixture, look beneath
 * the front with engine->prefs() where the stored form or the pending write matters, and call
 * open() again to play a restart.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/testing/test_files.h"
#include "resources/storage/zq_storage_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Gives each test its own engine; calling open() within a test starts the engine anew on the same
// folder.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { engine.close(); }
    void open() { engine.open(); }
    LogCapture log;
    test_support::TempEngine engine{"zq_storage"};
    // Must stay below engine: members are initialised in the order of their declaration, and this
    // one refers into it.
    const fs::path& root = engine.root();
};

// Each pair is checked in both directions, so no two texts here may share a stored form.
TEST(StorageEscapeTest, TheStoredFormOfTexts) {
    struct Case {
        std::string_view text, stored;
    } cases[] = {
        {"a b/c", "a+b%2fc"},
        {"AZaz09-_.~*()", "AZaz09-_.~*()"},
        {"@&;:<>=?\"'\\!#%+$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"\n\t\x7f", "%0a%09%7f"},
        {"\xe4\xb8\xad", "%e4%b8%ad"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZqStorageTool::StorageEscape(c.text), c.stored) << c.text;
        EXPECT_EQ(ZqStorageTool::StorageUnescape(c.stored), c.text) << c.stored;
    }
    // Hand-made stored texts: upper-case digits, a stray '%', bytes that are no UTF-8.
    EXPECT_EQ(ZqStorageTool::StorageUnescape("%2F%"), "/%");
    // "%zz" has no hexadecimal digits and "%4" has only one, so both stay as they are.
    EXPECT_EQ(ZqStorageTool::StorageUnescape("%zz%4"), "%zz%4");
    // The byte 0xff never occurs in UTF-8, so it comes back as U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(ZqStorageTool::StorageUnescape("%ff"), "\xef\xbf\xbd");
}

TEST_F(StorageTest, ValuesWithDefaultsAndTheEscapedForm) {
    ZqStorageTool::SetString("k", "a b/c");
    // Reads the store directly, past the unescaping, to see what was really written.
    EXPECT_EQ(engine->prefs().GetString("k"), "a+b%2fc");
    EXPECT_EQ(ZqStorageTool::GetString("k", "x"), "a b/c");
    EXPECT_EQ(ZqStorageTool::GetString("k"), "a b/c");
    EXPECT_EQ(ZqStorageTool::GetString("missing"), "");
    EXPECT_EQ(ZqStorageTool::GetString("missing", "d e"), "d e");
    ZqStorageTool::SetInt("quality_level", 2);
    ZqStorageTool::SetFloat("volume", 0.75f);
    EXPECT_EQ(ZqStorageTool::GetInt("quality_level", 9), 2);
    EXPECT_EQ(ZqStorageTool::GetInt("missing", 9), 9);
    EXPECT_EQ(ZqStorageTool::GetFloat("volume", 1), 0.75f);
    EXPECT_EQ(ZqStorageTool::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_TRUE(ZqStorageTool::HasKey("volume"));
    EXPECT_FALSE(ZqStorageTool::HasKey("missing"));
}

TEST_F(StorageTest, SavedValuesSurviveARestartAndUnsavedOnesAQuit) {
    ZqStorageTool::SetString("default_language_code", "fr");
    ZqStorageTool::SaveData();
    // No SaveData follows, so only the shut-down can bring this value to disk.
    ZqStorageTool::SetInt("frame", 60); // written when the engine shuts down
    open();
    EXPECT_EQ(ZqStorageTool::GetString("default_language_code"), "fr");
    EXPECT_EQ(ZqStorageTool::GetInt("frame"), 60);
}

TEST_F(StorageTest, ASaveInterruptedHalfWayKeepsTheLastSavedStore) {
    ZqStorageTool::SetString("AnnouncementLogin", "2024-03-05");
    ZqStorageTool::SaveData();
    // Without waiting here, the file could be read before it is complete.
    engine->prefs().Flush(); // the write runs on the store's own thread
    std::string saved = test_support::readText(root / "prefs.dat");
    // The device dies while writing the next save: half a new file, no rename.
    std::string next = saved;
    // The text has no character that needs escaping, so it can be looked for as it is; if it were
    // absent, replace would throw out_of_range.
    next.replace(next.find("2024-03-05"), 10, "2024-03-06");
    std::ofstream(root / "prefs.dat.tmp", std::ios::binary) << next.substr(0, next.size() / 2);
    ASSERT_FALSE(engine->prefs().dirty()); // so the shut-down writes nothing
    open();
    EXPECT_EQ(ZqStorageTool::GetString("AnnouncementLogin"), "2024-03-05");
    // Opening the store also clears away the half-written file.
    EXPECT_FALSE(fs::exists(root / "prefs.dat.tmp"));
}

// The write runs on the store's own thread: SaveData returns at once, and
// the failure is written to the log once, by the store.
TEST_F(StorageTest, AFailingSaveIsSwallowedAndLoggedOnce) {
    // With a plain file in the folder's place, nothing can be created beneath it and the write
    // must fail.
    fs::remove_all(root);
    std::ofstream(root.string()) << "a file where the folder should be";
    ZqStorageTool::SetInt("a", 1);
    EXPECT_NO_THROW(ZqStorageTool::SaveData());
    // Flush does report the failure to a direct caller. Waiting for it also means the log line
    // exists before it is counted.
    EXPECT_THROW(engine->prefs().Flush(), std::runtime_error);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    // A warning would come from ZqStorageTool itself; none shows that SaveData had nothing to
    // catch.
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(ZqStorageTool::GetInt("a"), 1);
    // The folder is put back before TearDown closes the engine.
    fs::remove(root);
    fs::create_directories(root);
}

struct Settings {
    std::int32_t volume = 0;
    std::string name;
    ZQ_JSON_RECORD(Settings, volume, name)
};

TEST_F(StorageTest, ObjectFilesRoundTrip) {
    Settings s{7, "x"};
    ZqStorageTool::SaveClassToLocal(s, "Settings");
    EXPECT_TRUE(fs::exists(root / "Settings.data"));
    Settings back;
    ZqStorageTool::LoadClassFromLocal(back, "Settings");
    EXPECT_EQ(back.volume, 7);
    EXPECT_EQ(back.name, "x");
    // There is no "Other.data", so loading must leave the model's values as they were.
    Settings untouched{3, "keep"};
    ZqStorageTool::LoadClassFromLocal(untouched, "Other");
    EXPECT_EQ(untouched.volume, 3);
    // The name would lead out of the storage folder. Unlike the preference calls, this error
    // reaches the caller.
    EXPECT_THROW(ZqStorageTool::SaveClassToLocal(s, "../escape"), std::invalid_argument);
}

} // namespace
} // namespace zq
