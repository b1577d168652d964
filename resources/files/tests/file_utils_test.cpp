/*
 * Runs FileUtils against real files in a temporary install. The fixture tests place files in the
 * update and package folders with put, then load, write or refuse paths relative to those folders;
 * the plain tests need no install, since they cover only path building and the XOR scrambling. The
 * asset reader and the scramble key are static state of FileUtils that outlives a test, so a test
 * that changes one sets it back before it ends.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/android/java_world.h"
#include "platform/testing/test_files.h"
#include "resources/files/file_utils.h"
#include "resources/files/testing/file_layer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Bytes = FileUtils::Bytes;

Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// GoogleTest builds a new fixture object for each test, so files that one test puts down are not
// there for the next.
class FileUtilsTest : public test_support::FileLayerFixture {
protected:
    FileUtilsTest() : FileLayerFixture("zq_files") {}
};

TEST_F(FileUtilsTest, UpdateFolderWinsOverThePackage) {
    put(update() / "Lua" / "Main.lua", "updated");
    // The same relative path is in both folders with different text, so the loaded text tells
    // which folder answered.
    put(package() / "Lua" / "Main.lua", "packaged");
    put(package() / "Lua" / "ui" / "login.lua", "login");
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Lua/Main.lua")), "updated");
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Lua/ui/login.lua")), "login");
    EXPECT_FALSE(FileUtils::LoadBytesFromFileSync("Lua/none.lua"));
    EXPECT_EQ(*FileUtils::LoadStringFromFileSync("Lua/Main.lua"), "updated");
    EXPECT_FALSE(FileUtils::LoadStringFromFileSync("Lua/none.lua"));
    EXPECT_TRUE(FileUtils::FileExists("Lua/Main.lua"));
    EXPECT_FALSE(FileUtils::FileExists("Lua/ui/login.lua")) << "the package is not consulted";
}

TEST_F(FileUtilsTest, AndroidReadsThePackageThroughTheAssetReader) {
    engine.application().platform = "Android";
    std::vector<std::string> asked;
    // The reader stands in for the package and records each path it is asked for. It returns bytes
    // for one name and nothing for the others, so both a hit and a miss are covered.
    FileUtils::SetAndroidAssetReader([&](const std::string& rel) -> std::optional<Bytes> {
        asked.push_back(rel);
        if (rel == "Config/a.bin") return bytes("asset");
        return std::nullopt;
    });
    put(update() / "Lua" / "Main.lua", "updated");
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Config/a.bin")), "asset");
    EXPECT_FALSE(FileUtils::LoadBytesFromFileSync("Config/b.bin"));
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Lua/Main.lua")), "updated");
    // Lua/Main.lua is absent from the list because the update folder answered first; the package
    // is asked only after a miss there.
    EXPECT_EQ(asked, (std::vector<std::string>{"Config/a.bin", "Config/b.bin"}));
    // The reader captures the local vector by reference, so it must be taken out before this test
    // returns. The next test also relies on no reader being set.
    FileUtils::SetAndroidAssetReader(nullptr);
}

TEST_F(FileUtilsTest, AndroidReadsThePackageThroughTheJavaHelperByDefault) {
    engine.application().platform = "Android";
    installAndroidHelperStandIn();
    put(package() / "Lua" / "ui" / "login.lua", "login");
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Lua/ui/login.lua")), "login");
    EXPECT_FALSE(FileUtils::LoadBytesFromFileSync("Lua/ui/none.lua"));

    // With the class gone, the same file that loaded above must now come back as none, with
    // exactly one error line and no exception reaching the caller.
    JavaWorld::instance().removeClass("com.ombrel.yolt.AndroidHelper");
    LogCapture log;
    EXPECT_FALSE(FileUtils::LoadBytesFromFileSync("Lua/ui/login.lua")) << "no helper in the package: none";
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        std::vector<std::string>{
            "AndroidPlugin.GetAssetBytes: java.lang.ClassNotFoundException: com.ombrel.yolt.AndroidHelper"});
}

TEST_F(FileUtilsTest, WritesReplaceTheWholeFile) {
    FileUtils::WriteBytes(bytes("first, longer"), "note.txt");
    // The second text is shorter on purpose: writing over the start without truncating would leave
    // "second longer".
    FileUtils::WriteBytes(bytes("second"), "note.txt");
    EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("note.txt")), "second");
    EXPECT_THROW(FileUtils::WriteBytes(bytes("x"), "no/such/folder/f.txt"), std::runtime_error)
        << "a missing folder is the caller's error";
}

TEST_F(FileUtilsTest, PathsOutsideTheFoldersAreRefused) {
    // The file really exists one level above package/ and two above the update folder, so
    // "../secret.txt" or "../../secret.txt" would reach it if the path were followed. A refusal
    // can't be mistaken for a missing file.
    put(root / "secret.txt", "secret");
    LogCapture log;
    for (const char* bad : {"../secret.txt", "../../secret.txt", "Lua/../../secret.txt", "/etc/passwd", "\\x",
                            "a\\..\\..\\b", "C:/x", ""}) {
        // Each bad path goes through all four entry points. Reads and FileExists answer as if
        // there were no file, while a write throws invalid_argument, a different type from the
        // runtime_error for a missing folder.
        EXPECT_FALSE(FileUtils::IsSafeRelativePath(bad)) << bad;
        EXPECT_FALSE(FileUtils::LoadBytesFromFileSync(bad)) << bad;
        EXPECT_FALSE(FileUtils::FileExists(bad)) << bad;
        EXPECT_THROW(FileUtils::WriteBytes(bytes("x"), bad), std::invalid_argument) << bad;
    }
    // There are eight bad paths, so this asks for an average of at least one error line per path.
    EXPECT_GE(log.count(LogLevel::Error), 8u);
    EXPECT_TRUE(log.contains("FileUtils: refused path"));
    // Two dots inside a longer name, as in "a..b" or "..y", are not a step to the parent folder
    // and must stay allowed.
    for (const char* good : {"Lua/Main.lua", "a..b/c", "x/..y", "Config/Language_en.json"})
        EXPECT_TRUE(FileUtils::IsSafeRelativePath(good)) << good;
}

TEST(FileUtilsPath, LuaFilePaths) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The extension check is case-sensitive, so "A.LUA" still gets ".lua" added.
    // "Lua/Common/Util.lua" already has both parts and stays unchanged, and "MyLua/x" gets the
    // extension but no folder in front.
    for (const Case& c : std::initializer_list<Case>{{"Main", "Lua/Main.lua"},
                                                     {"Main.lua", "Lua/Main.lua"},
                                                     {"UI/Login", "Lua/UI/Login.lua"},
                                                     {"ui/login", "Lua/ui/login.lua"},
                                                     {"Lua/Common/Util.lua", "Lua/Common/Util.lua"},
                                                     {"A.LUA", "Lua/A.LUA.lua"},
                                                     {"MyLua/x", "MyLua/x.lua"}})
        EXPECT_EQ(FileUtils::GetLuaFilePath(c.in), c.out) << c.in;
}

TEST(FileUtilsScramble, XorWithTheKey) {
    FileUtils::EncryptNum = {0x01, 0x80};
    FileUtils::EncryptLen = 2;
    // The key repeats every two bytes: 0x00 ^ 0x01 = 0x01, 0x00 ^ 0x80 = 0x80, and the third byte
    // starts the key again with 0xFF ^ 0x01 = 0xFE.
    Bytes b{0x00, 0x00, 0xFF};
    FileUtils::DecryptBuffer(b);
    EXPECT_EQ(b, (Bytes{0x01, 0x80, 0xFE})) << "odd length: the last byte takes the key's first byte";
    // XOR is its own inverse, so a second pass restores the input; one function both scrambles and
    // unscrambles.
    FileUtils::DecryptBuffer(b);
    EXPECT_EQ(b, (Bytes{0x00, 0x00, 0xFF}));
    Bytes empty;
    FileUtils::DecryptBuffer(empty);
    EXPECT_TRUE(empty.empty());
    // Invalid UTF-8 after the XOR becomes replacement characters.
    EXPECT_EQ(FileUtils::DecryptStr("A"), "@");
    // The second 'A' becomes 0x41 ^ 0x80 = 0xC1, a byte that never occurs in valid UTF-8, so
    // U+FFFD takes its place.
    EXPECT_EQ(FileUtils::DecryptStr("AA"), "@\xEF\xBF\xBD");
    // The key still holds two bytes here, so a length of 3 does not fit it.
    FileUtils::EncryptLen = 3;
    EXPECT_THROW(FileUtils::DecryptBuffer(b), std::invalid_argument);
    // Puts the shipped key back; the next test compares against kScriptKey and would fail with the
    // short test key.
    FileUtils::EncryptNum = Bytes(kScriptKey.begin(), kScriptKey.end());
    FileUtils::EncryptLen = 2;
}

TEST(FileUtilsScramble, MatchesAnIndependentScrambler) {
    // The same bytes as python3: bytes(b ^ key[i % 2] for i, b in enumerate(data)).
    const std::string plain = "print('hi')\n";
    // The expected bytes are worked out here from kScriptKey rather than by FileUtils, so a
    // mistake that undoes itself on a second pass still shows.
    Bytes expect;
    for (std::size_t i = 0; i < plain.size(); ++i)
        expect.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(plain[i]) ^ kScriptKey[i % 2]));
    Bytes b = bytes(plain);
    FileUtils::DecryptBuffer(b);
    EXPECT_EQ(b, expect);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST_F(FileUtilsTest, ATextLosesItsByteOrderMarkButNotItsOtherBytes) {
    struct Case {
        std::string_view stored, text;
    } cases[] = {
        {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"}, // only the first is a mark
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        {"\xEF\xBB", "\xEF\xBF\xBD"}, // half a mark is ill-formed text
    };
    fs::create_directories(package() / "Config");
    // Every case overwrites the same file, so a text kept from the previous case would also fail
    // the comparison.
    for (const auto& c : cases) {
        put(package() / "Config" / "t.json", c.stored);
        EXPECT_EQ(*FileUtils::LoadStringFromFileSync("Config/t.json"), c.text);
        // The bytes are the file's, mark and all.
        EXPECT_EQ(text(*FileUtils::LoadBytesFromFileSync("Config/t.json")), c.stored);
    }
}

} // namespace
} // namespace zq
