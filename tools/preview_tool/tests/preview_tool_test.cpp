/*
 * Checks the packer and the command lines without a server or a socket. The first test packs the
 * sample content into a temporary folder and reads the written files back through the catalog
 * parser. The second turns lines into datagrams and parses their bytes again, so it compares JSON
 * values and not the order of keys or the spacing.
 */
#include "tools/preview_tool/preview_tool_commands.h"
#include "tools/preview_tool/preview_tool_packer.h"

#include "platform/content/catalog.h"
#include "platform/content/content_hash.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/files/file_utils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace zq::tools {
namespace {

namespace fs = std::filesystem;
using test_support::readText;
using test_support::TempDir;

TEST(PreviewToolPacker, PacksEachVersionWithItsLuaListAndGroups) {
    TempDir out("preview-tool");
    auto packs = PreviewToolPacker::packAll(ZQ_PREVIEW_TOOL_CONTENT, out.path().string());
    // The sample content must hold exactly two version folders, "1" and "2"; adding another one
    // breaks this check. It is an ASSERT because the lines below index packs.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].version, "1");
    EXPECT_EQ(packs[1].version, "2");
    for (const auto& p : packs) {
        const std::string text = readText(out.path() / ("catalog_" + p.version + ".json"));
        // The hash is worked out again from the catalog as it lies on disk, so a change to the
        // text after hashing would show here.
        EXPECT_EQ(readText(out.path() / ("catalog_" + p.version + ".hash")), content::contentHash(text));
        auto catalog = content::Catalog::parse(text);
        EXPECT_EQ(catalog.id, "preview");
        ASSERT_TRUE(catalog.find("Lua/AllLuaFileNames"));
        ASSERT_TRUE(catalog.find("Lua/preview/Hello"));
        for (const char* group : {"A1", "A2", "B", "C"})
            EXPECT_FALSE(catalog.withLabel(group).empty()) << group;
        for (const auto& b : catalog.bundles) {
            // rfind with position 0 tests for a prefix: each bundle's name must start with its
            // version folder, and the next check follows that name from the output folder to a
            // real file.
            EXPECT_EQ(b.file.rfind(p.version + "/", 0), 0u) << b.file;
            EXPECT_TRUE(fs::is_regular_file(out.path() / b.file)) << b.file;
        }
        EXPECT_NE(std::find(p.luaKeys.begin(), p.luaKeys.end(), "Lua/preview/Hello"), p.luaKeys.end());
    }
    EXPECT_NE(packs[0].catalogHash, packs[1].catalogHash) << "Hello.lua differs between the versions";
}

TEST(PreviewToolCommands, LinesBecomeDatagramsWithTheToken) {
    const std::string token = "0123456789abcdef0123";
    auto update = commandDatagram("update 2", token);
    ASSERT_TRUE(update);
    EXPECT_EQ(nlohmann::json::parse(update->bytes),
              nlohmann::json({{"cmd", 3}, {"catalog", "2"}, {"token", token}}));
    EXPECT_EQ(update->description.find(token), std::string::npos) << "the console never shows the token";
    auto lua = commandDatagram("lua return 5", token);
    EXPECT_EQ(nlohmann::json::parse(lua->bytes).at("code"), "return 5");
    EXPECT_EQ(nlohmann::json::parse(commandDatagram("search", token)->bytes).at("cmd"), 1);
    auto wrong = nlohmann::json::parse(commandDatagram("wrong-token update 2", token)->bytes);
    EXPECT_NE(wrong.at("token"), token);
    EXPECT_FALSE(
        nlohmann::json::parse(commandDatagram("no-token lua return 1", token)->bytes).contains("token"));
    // Strictly more than 62464 bytes, since the JSON and the token come on top of the filler.
    EXPECT_GT(commandDatagram("oversized", token)->bytes.size(), 61u * 1024);
    EXPECT_TRUE(
        nlohmann::json::parse(commandDatagram("malformed", token)->bytes, nullptr, false).is_discarded());
    // The blanks before '#' are there on purpose: the line must be trimmed before it is tested for
    // a comment.
    EXPECT_FALSE(commandDatagram("  # a comment", token));
    EXPECT_FALSE(commandDatagram("", token));
    EXPECT_THROW(commandDatagram("jump 3", token), std::invalid_argument);
    EXPECT_EQ(freshPairingToken().size(), 32u);
    // Two draws of 32 random digits could be equal only by a chance of 1 in 16^32.
    EXPECT_NE(freshPairingToken(), freshPairingToken());
}

} // namespace
} // namespace zq::tools
