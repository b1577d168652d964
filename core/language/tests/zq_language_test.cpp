/*
 * Tests loading and lookup in ZqLanguage with small language files written to a temporary folder,
 * and the built-in texts of LanguageConfig. Each ZqLanguage test writes its files with put(),
 * calls Init and then reads through the static functions, so the tables left by an earlier test
 * are replaced before they are looked at. The LanguageConfig test works on an index that lasts for
 * the whole process and puts it back to 0 at its end.
 */
#include "core/language/language_config.h"
#include "core/language/zq_language.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// Holds the awkward cases in one file: a colon and escaped quotes inside a text, a written-out \n,
// a repeated id, a repeated key and letters outside ASCII. In the C++ source \\n puts a backslash
// and an n into the file, while \n ends a line of it.
const char* kFile = "{Skill Item Custom}\n"
                    "Skill:[\n"
                    "  {1:\"Slash\"},\n"
                    "  {2:\"Fire: hot \\\"really\\\"\"},\n"
                    "  {3:\"two\\nlines\"},\n"
                    "  {1:\"second one\"}\n"
                    "],\n"
                    "Item:[{7:\"Potion\"}],\n"
                    "Custom:[\n"
                    "  {\"Title\":\"Hello: world\"},\n"
                    "  {\"Login_Lineup_LessThanOneMin\":\"under a minute\"},\n"
                    "  {\"Login_Lineup_WaitMin\":\"wait %1 min (%1)\"},\n"
                    "  {\"Login_Lineup_MoreThanOneHour\":\"over an hour\"},\n"
                    "  {\"Title\":\"duplicate\"},\n"
                    "  {\"lower\":\"straße ёж\"}\n"
                    "]\n";

class ZqLanguageTest : public ::testing::Test {
protected:
    // Points the engine at two separate folders. Only the package folder is created, so a test
    // that wants an update file has to make its folder itself.
    void SetUp() override {
        fs::create_directories(root / "package" / "Config");
        engine.application().persistentDataPath = (root / "persistent").string();
        engine.application().streamingAssetsPath = (root / "package").string();
    }
    void put(const std::string& code, std::string_view text) {
        // Binary mode keeps the bytes as given, with no line-end conversion. The stream is a
        // temporary, so the file is written and closed before put() returns.
        std::ofstream(root / "package" / "Config" / ("Language_" + code + ".json"), std::ios::binary) << text;
    }
    LogCapture log;
    Engine engine;
    test_support::TempDir tmp{"zq_language"};
    // Refers into tmp, so it has to be declared after it.
    const fs::path& root = tmp.path();
};

TEST_F(ZqLanguageTest, SectionsEntriesAndLookups) {
    put("en", kFile);
    ZqLanguage::Init("");
    EXPECT_EQ(ZqLanguage::langCode, "en");
    ASSERT_TRUE(ZqLanguage::Sections());
    // The header has three names, but the last one, Custom, is kept in its own table.
    EXPECT_EQ(ZqLanguage::Sections()->size(), 2u);
    struct Case {
        const char* section;
        std::int32_t id;
        std::optional<std::string> text;
    } cases[] = {
        {"Skill", 1, "Slash"},                    // the first of two kept
        {"Skill", 2, "Fire: hot \\\"really\\\""}, // a colon and quotes inside, taken verbatim
        {"Skill", 3, "two\nlines"},
        {"Item", 7, "Potion"},
        {"Item", 8, std::nullopt}, // the section lacks the id
        {"Item", 0, ""},
        {"Item", -7, ""},
        {"Nope", 7, ""}, // no such section
    };
    // An id that is missing gives no value, whereas id 0, a negative id or an unknown section
    // gives an empty text. Comparing optionals keeps those two outcomes apart.
    for (const auto& c : cases) EXPECT_EQ(ZqLanguage::GetLang(c.section, c.id), c.text) << c.section << c.id;
    EXPECT_EQ(ZqLanguage::GetLangCustom("Title"), "Hello: world");
    EXPECT_EQ(ZqLanguage::GetLangCustom("missing"), "");
    // The count of 3 leaves this text unchanged.
    EXPECT_EQ(ZqLanguage::GetLangCustomWithSpace("Title", 3), "Hello: world");
    // Simple case mapping: ß has no single upper-case letter and stays.
    EXPECT_EQ(ZqLanguage::GetLangCustom("lower", true), "STRAßE ЁЖ");
    EXPECT_EQ(ZqLanguage::GetLangCustom("Title", true), "HELLO: WORLD");
    // The repeated id 1 and the repeated key "Title" were both loaded above, so this also shows
    // that duplicates are not reported at error level.
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(ZqLanguageTest, UpperCaseCoversOtherScripts) {
    put("ru", "{A Custom}\nA:[]\nCustom:[{\"k\":\"ёж é\"}]");
    ZqLanguage::Init("ru");
    EXPECT_EQ(ZqLanguage::GetLangCustom("k", true), "ЁЖ É");
}

TEST_F(ZqLanguageTest, ServerWaitTime) {
    put("en", kFile);
    ZqLanguage::Init("en");
    struct Case {
        std::int32_t min;
        const char* text;
    } cases[] = {{-1, "under a minute"},
                 {0, "under a minute"},
                 {1, "wait 1 min (%1)"},
                 {60, "wait 60 min (%1)"},
                 {61, "over an hour"}};
    // Covers both sides of each limit: up to 0 is under a minute, 1 to 60 gives the number, and 61
    // is over an hour. The stored text has %1 twice, and only the first is replaced.
    for (const auto& c : cases) EXPECT_EQ(ZqLanguage::GetServerWaitTime(c.min), c.text) << c.min;
}

TEST_F(ZqLanguageTest, SetLangCustomAndTheSmallHelpers) {
    put("en", kFile);
    ZqLanguage::Init();
    ZqLanguage::SetLangCustom("Title", "new");
    // An existing key is overwritten here, unlike in a file, where the first of two equal keys
    // stays.
    EXPECT_EQ(ZqLanguage::GetLangCustom("Title"), "new");
    EXPECT_EQ(ZqLanguage::GetStrWithBlankSpace("abc", 2), "a  b  c");
    // Blanks go between characters, not bytes: each of these two characters takes three bytes in
    // UTF-8, yet only one blank is added, and none at the ends.
    EXPECT_EQ(ZqLanguage::GetStrWithBlankSpace("中文", 1), "中 文");
    EXPECT_EQ(ZqLanguage::GetStrWithBlankSpace("ab", 0), "ab");
    EXPECT_EQ(ZqLanguage::GetLangKeyWithTag("k"), "[key]k[/key]");
}

TEST_F(ZqLanguageTest, MalformedFilesAreErrorsThatKeepWhatWasRead) {
    struct Case {
        const char* name;
        const char* text;
        // How many entries must survive the fault. For "bad id" entry 1 is stored, x stops the
        // scan, and neither entry 3 nor the Custom section is reached, giving 1 and 0. For
        // "unknown section" the scan stops while locating Item, before any entry is read, so even
        // Skill stays empty.
        std::size_t skillEntries, customEntries;
    } cases[] = {
        {"bad id", "{Skill Custom}\nSkill:[{1:\"a\"},{x:\"b\"},{3:\"c\"}]\nCustom:[{\"k\":\"v\"}]", 1, 0},
        {"id too big", "{Skill Custom}\nSkill:[{1:\"a\"},{99999999999:\"b\"}]\nCustom:[]", 1, 0},
        {"unknown section", "{Skill Item Custom}\nSkill:[{1:\"a\"}]\nCustom:[]", 0, 0},
        {"no closing brace", "{Skill Custom}\nSkill:[{1:\"a\"},{2:\"b\"\nCustom:[{\"k\":\"v\"]", 1, 0},
        {"no colon in an entry", "{Skill Custom}\nSkill:[{1\"a\"}]\nCustom:[]", 0, 0},
        {"a text too short", "{Skill Custom}\nSkill:[{1:}]\nCustom:[]", 0, 0},
        {"a key too short", "{Skill Custom}\nSkill:[{1:\"a\"}]\nCustom:[{\"k\":\"v\"},{:\"v\"}]", 1, 1},
        {"no header", "nothing here", 0, 0},
        {"header never ends", "{Skill Custom", 0, 0},
        {"empty section name", "{Skill  Custom}\nSkill:[]\nCustom:[]", 0, 0},
        {"named section without ]", "{Skill Custom}\nSkill:[{1:\"a\"}]\nCustom:{\"k\":\"v\"}", 1, 0},
    };
    for (const auto& c : cases) {
        put("xx", c.text);
        EXPECT_THROW(ZqLanguage::Init("xx"), LanguageFileError) << c.name;
        const auto* s = ZqLanguage::Sections();
        ASSERT_TRUE(s) << c.name;
        auto it = s->find("Skill");
        // Skill may have no table at all, as when the header is missing, or an empty one when the
        // fault comes after its name was taken. Both count as 0.
        EXPECT_EQ(it == s->end() ? 0u : it->second.size(), c.skillEntries) << c.name;
        EXPECT_EQ(ZqLanguage::Customs()->size(), c.customEntries) << c.name;
    }
}

TEST_F(ZqLanguageTest, AMissingFileEmptiesTheTablesAndIsAnError) {
    put("en", kFile);
    ZqLanguage::Init("en");
    EXPECT_THROW(ZqLanguage::Init("fr"), LanguageFileError);
    // The new code is kept although loading failed, so langCode tells which language was asked
    // for, not that its texts are present.
    EXPECT_EQ(ZqLanguage::langCode, "fr");
    EXPECT_EQ(ZqLanguage::GetLangCustom("Title"), "");
    EXPECT_EQ(ZqLanguage::GetLang("Skill", 1), "");
}

TEST_F(ZqLanguageTest, TheUpdateFolderWinsAndAByteOrderMarkIsDropped) {
    put("en", kFile);
    fs::create_directories(root / "persistent" / "AB_Android" / "Config");
    // The packaged file has no section A, so "updated" can only come from this one. In the literal
    // the escape \xBF ends at the brace, because a brace is not a hexadecimal digit; a letter from
    // A to F there would be taken into the escape.
    std::ofstream(root / "persistent" / "AB_Android" / "Config" / "Language_en.json", std::ios::binary)
        << "\xEF\xBB\xBF{A Custom}\nA:[{1:\"updated\"}]\nCustom:[]";
    ZqLanguage::Init("en");
    EXPECT_EQ(ZqLanguage::GetLang("A", 1), "updated");
}

TEST(LanguageConfigTest, IndexTextsAndTheDomesticEdition) {
    struct Case {
        const char* lang;
        std::int32_t index;
    } cases[] = {{"Chinese", 0}, {"ChineseSimplified", 0}, {"ChineseTraditional", 0},
                 {"English", 1}, {"Portuguese", 2},        {"French", 3},
                 {"German", 4},  {"Russian", 5},           {"Japanese", 1}};
    for (const auto& c : cases) EXPECT_EQ(LanguageConfig::IndexOfSystemLanguage(c.lang), c.index) << c.lang;

    LogCapture log;
    Engine engine;
    engine.application().systemLanguage = "German";
    EXPECT_EQ(LanguageConfig::langIndex(), 0); // the domestic edition
    // The system language is logged only when the index is first chosen, so nothing in the process
    // may have called langIndex() or setLangIndex() before this test.
    EXPECT_TRUE(log.contains("German"));
    EXPECT_STREQ(LanguageConfig::TitleHint[0], "提示");
    EXPECT_EQ(LanguageConfig::Text(LanguageConfig::BtnAffirm), "确定");
    // An index set by hand wins over the domestic edition, which makes the other languages
    // reachable here.
    LanguageConfig::setLangIndex(3);
    EXPECT_EQ(LanguageConfig::Text(LanguageConfig::BtnAffirm), "D'accord");
    EXPECT_EQ(LanguageConfig::Text(LanguageConfig::MaintenanceContent),
              "Le serveur est en maintenance... \nvous pouvez vous rendre sur la communauté pour communiquer "
              "avec nous");
    // Index 3 lies outside a two-entry table, so the first entry is used.
    EXPECT_EQ(LanguageConfig::Text(LanguageConfig::ForceUpdateContentDomestic), "版本过低!请前往官网更新!");
    EXPECT_NE(std::string(LanguageConfig::NewVersionCanUpdateContent[4]).find("\"Quorvel\""),
              std::string::npos);
    // The index outlives the test, so it goes back to the domestic value for whatever runs next.
    LanguageConfig::setLangIndex(0);
}

} // namespace
} // namespace zq
