/*
 * Checks the ordinal string helpers, the channel id constants and the JSON wrappers. The string
 * tests are tables of inputs and expected results, while the JSON tests parse into a record type
 * declared here and, for the resource case, read a real file from a temporary directory.
 */
#include "core/util/client_id_int_list.h"
#include "core/util/json_util.h"
#include "core/util/string_utils.h"
#include "platform/engine/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace zq {
namespace {

using std::nullopt;
using Opt = std::optional<std::string_view>;

TEST(StringUtilsTest, ACSIEqualTellsAbsentFromEmpty) {
    struct Case {
        Opt a, b;
        bool equal;
    } cases[] = {
        {nullopt, nullopt, true}, {nullopt, "", false},  {"", nullopt, false},   {"", "", true},
        {"abc", "abc", true},     {"abc", "ABC", false}, {"abc", "abcd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::ACSIEqual(c.a, c.b), c.equal)
            << c.a.value_or("<none>") << " / " << c.b.value_or("<none>");
}

// Each test looks at the shorter length only. For "abc" and "ab" the first 2 bytes agree, but the
// endings "bc" and "ab" differ. The last row compares UTF-8 text, where the shorter side is the
// first 3 of 6 bytes.
TEST(StringUtilsTest, StartsAndEndsWithAreSymmetric) {
    struct Case {
        std::string_view a, b;
        bool starts, ends;
    } cases[] = {
        {"abc", "ab", true, false},   {"ab", "abc", true, false},
        {"", "abc", true, true},      {"abc", "", true, true},
        {"abc", "abd", false, false}, {"abc", "bc", false, true},
        {"bc", "abc", false, true},   {"abc", "xbc", false, false},
        {"abc", "abc", true, true},   {"\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtils::CustomStartsWith(c.a, c.b), c.starts) << c.a << " / " << c.b;
        EXPECT_EQ(StringUtils::CustomEndsWith(c.a, c.b), c.ends) << c.a << " / " << c.b;
    }
}

TEST(StringUtilsTest, ReplaceOneReplacesTheFirstOccurrenceOnly) {
    struct Case {
        std::string_view source, a, b, result;
    } cases[] = {
        {"wait %1 min, %1", "%1", "5", "wait 5 min, %1"},
        {"no marker", "%1", "5", "no marker"},
        {"%1", "%1", "", ""},
        {"x", "", "y", "yx"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ReplaceOne(c.source, c.a, c.b), c.result) << c.source;
    // Longer than the builder's first room.
    std::string big(1000, 'x');
    // The result has 2001 bytes, so the buffer has to grow past the 256 it reserves.
    EXPECT_EQ(StringUtils::ReplaceOne(big + "%1" + big, "%1", "!"), big + "!" + big);
}

// With c then a, the search for a starts after the c at index 4 and fails, giving "a-b-3". With
// three "-" pairs the first two use up both dashes, so the third finds nothing in the remaining
// "c".
TEST(StringUtilsTest, ReplaceMultiStopsAtTheFirstPairNotFoundAfterThePrevious) {
    struct Case {
        std::vector<std::string> pairs;
        std::string_view result;
    } cases[] = {
        {{"a", "1", "c", "3"}, "1-b-3"},           {{"c", "3", "a", "1"}, "a-b-3"},
        {{"x", "9", "a", "1"}, "a-b-c"},           {{"-", "+", "-", "*"}, "a+b*c"},
        {{"-", "+", "-", "*", "-", "!"}, "a+b*c"}, {{}, "a-b-c"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtils::ReplaceMulti("a-b-c", c.pairs), c.result);
    EXPECT_THROW(StringUtils::ReplaceMulti("a", {"a"}), std::invalid_argument);
}

// Pins the numeric ids, which the channel test for ZqUtil repeats as plain numbers.
TEST(ClientIdIntListTest, TheNineChannels) {
    EXPECT_EQ(ClientIdIntList::Oppo, 32296);
    EXPECT_EQ(ClientIdIntList::Vivo, 32297);
    EXPECT_EQ(ClientIdIntList::Huawei, 32298);
    EXPECT_EQ(ClientIdIntList::Xiaomi, 32299);
    EXPECT_EQ(ClientIdIntList::Hykb, 32615);
    EXPECT_EQ(ClientIdIntList::Bilibili, 32616);
    EXPECT_EQ(ClientIdIntList::Taptap, 32617);
    EXPECT_EQ(ClientIdIntList::TiktokGamecenter, 32879);
    EXPECT_EQ(ClientIdIntList::TiktokLive, 32894);
}

// The fields named in ZQ_JSON_RECORD are the JSON keys. The list test below gives only version, so
// absent fields must be accepted.
struct AddrConfig {
    std::map<std::string, std::vector<std::string>> groups;
    std::int32_t version = 0;
    std::string name;
    ZQ_JSON_RECORD(AddrConfig, groups, version, name)
};

TEST(JsonUtilTest, WrappersOverFastJsonAcceptAByteOrderMark) {
    // The three bytes EF BB BF before the brace are the UTF-8 byte order mark.
    auto m = JsonUtil::JsonToClass<std::map<std::string, std::string>>("\xEF\xBB\xBF{\"27160\":\"com.a\"}");
    EXPECT_EQ(m.at("27160"), "com.a");
    auto cfg = JsonUtil::JsonToClass<AddrConfig>(R"({"groups":{"A1":["x","y"]},"version":3,"name":"n"})");
    EXPECT_EQ(cfg.groups.at("A1").size(), 2u);
    EXPECT_EQ(cfg.version, 3);
    auto list = JsonUtil::JsonToClasses<AddrConfig>(R"([{"version":1},{"version":2}])");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].version, 2);
    EXPECT_EQ(JsonUtil::ClassToJson(std::vector<int>{1, 2}), "[1,2]");
    // Text cut off in mid-object must throw; the exception type is left open.
    EXPECT_ANY_THROW(JsonUtil::JsonToClass<AddrConfig>("{\"version\":"));
}

TEST(JsonUtilTest, FileToClassesReadsABuiltInTextResource) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side out of each other's
    // directory.
    fs::path root = fs::temp_directory_path() / ("zq_jsonutil_" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "cfg");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(root / "Resources" / "cfg" / "list.json", std::ios::binary)
        << "\xEF\xBB\xBF[{\"name\":\"a\"}]";
    Engine engine;
    engine.application().streamingAssetsPath = root.string();
    // The name "cfg/list" leads to Resources/cfg/list.json under the streaming assets path: the
    // folder and the extension are added by the callee.
    auto list = JsonUtil::JsonFileToClasses<AddrConfig>("cfg/list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "a");
    // An absent resource and a name that climbs out with ".." are told apart by exception type.
    EXPECT_THROW(JsonUtil::JsonFileToClasses<AddrConfig>("cfg/none"), std::runtime_error);
    EXPECT_THROW(JsonUtil::JsonFileToClasses<AddrConfig>("../x"), std::invalid_argument);
    fs::remove_all(root);
}

} // namespace
} // namespace zq
