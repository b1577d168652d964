/*
 * Runs the update chain frame by frame and judges it by the events recorded, the files stored
 * under persist() and the captured log lines. The usual path prepares a tool version, serves it,
 * starts a controller and waits for 9004, the good end, or 1161, the halt. Package and settings
 * changes go before start, catalog edits between serve and start. Other tests start an idle
 * controller to run one routine alone, or call static functions directly. The manager's results
 * are static fields, so they can still hold values from an earlier run in the same test.
 */
#include "devtools/preview/tests/preview_chain_fixture.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "devtools/preview/lua_file_list.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/base/clock.h"
#include "platform/content/download_operation.h"
#include "platform/engine/game_object.h"
#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/files/file_utils.h"
#include "resources/update/app_version.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zq {
namespace {

namespace fs = std::filesystem;
using preview_test::PreviewChainTest;
using test_support::readText;
using test_support::writeText;
using M = ZqPrefabSysUpdateMgr;

// Lua files are compared after DecryptBuffer, which works in place on the text; AllLuaFileNames is
// read as it is.
std::string stored(const fs::path& file) {
    std::string t = readText(file);
    FileUtils::DecryptBuffer(t);
    return t;
}

TEST_F(PreviewChainTest, FirstRunExtractsWritesTheLuaFilesDownloadsAndEndsWith9002Then9004) {
    toolVersion("1");
    const int port = serve();
    start();
    ASSERT_TRUE(runToEnd()) << ::testing::PrintToString(trace);
    EXPECT_EQ(M::AddressableUpdateAddress, "http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(M::CurrentAppVersion, "1");
    EXPECT_EQ(M::CurrentResVersion, "7");
    EXPECT_TRUE(fs::is_regular_file(persist() / "Ini.txt")) << "the first run's mark";
    EXPECT_TRUE(fs::is_regular_file(persist() / "Bundles" / "base")) << "the packaged bundle copied";
    EXPECT_EQ(stored(storedHello()), "return 'Hello 1'\n");
    EXPECT_EQ(readText(persist() / "Lua" / "AllLuaFileNames"), "Lua/preview/Hello\n");
    // The groups: the download of A1, A2 and B, then C prepared for later.
    EXPECT_EQ(count("1150:"), 1u);
    EXPECT_TRUE(saw("1154"));
    // Group C is listed and sized here but not fetched: the index stays 0 until a 1165 event
    // starts the download and moves it to 1.
    ASSERT_EQ(M::CBundleList, std::vector<std::string>{"C"});
    EXPECT_GT(M::TotalSize, 0) << "group C's size, for the scripts' 1165";
    EXPECT_EQ(M::cBundleDownloadIndex(), 0);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(*(trace.end() - 2), "9002");
    EXPECT_EQ(trace.back(), "9004");
    bool catalogAsked = false;
    // A request at the server shows that the catalog came from the tool and not from the packaged
    // copy.
    for (const auto& r : server->requests()) catalogAsked = catalogAsked || r.path == "/catalog_1.json";
    EXPECT_TRUE(catalogAsked);
    for (const char* bar : {"1169:0.3", "1169:0.6", "1169:1"}) EXPECT_TRUE(saw(bar)) << bar;
}

TEST_F(PreviewChainTest, AStoredIniSkipsExtractionAndADifferingHashDeletesItAndTheList) {
    toolVersion("1");
    serve();
    start();
    ASSERT_TRUE(runToEnd());
    restart();
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(saw("1164:Extracting")) << "a stored start-up file skips the extraction";
    EXPECT_EQ(count("1150"), 0u) << "everything is cached: no download events";

    // A package with another catalog makes the stored content stale.
    restart();
    // The next start compares this hash with the one in the package's Ini.txt. They differ, so the
    // stored content counts as stale.
    writeText(persist() / "Ini.txt", R"({"catalogHash": "another"})");
    const fs::path hello = storedHello();
    writeText(hello, "edited on the device");
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1164:Extracting"); }, 400)) << "extracted again";
    // This has to be checked in mid-run, because the rest of the chain writes the list again
    // before it ends.
    EXPECT_FALSE(fs::exists(persist() / "Lua" / "AllLuaFileNames")) << "the stored list went with it";
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(readText(persist() / "Lua" / "AllLuaFileNames"), "Lua/preview/Hello\n") << "written again";
    EXPECT_EQ(stored(hello), "return 'Hello 1'\n") << "without the list every Lua file is written again";
}

TEST_F(PreviewChainTest, TheContentAddressIsSchemeHostAndPortAndBadHostsFetchNothing) {
    toolVersion("1");
    serve();
    PreviewSettings ps = PreviewSettings::Current();
    ps.toolPort = 59477;
    PreviewSettings::SetCurrent(ps);
    auto& m = start();
    (void)m;
    runUntil([&] { return !M::AddressableUpdateAddress.empty(); }, 100);
    EXPECT_EQ(M::AddressableUpdateAddress, "http://127.0.0.1:59477");
    // The catalog's file name goes after it with one "/"; nothing the test
    // serves listens there, so the load fails and its line names the address.
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }));
    EXPECT_TRUE(log.contains("http://127.0.0.1:59477/catalog_1.json"))
        << ::testing::PrintToString(log.texts(LogLevel::Error));
    destroyImmediate(*host);
    host = nullptr;

    // Each entry breaks the host form in its own way: empty, a scheme, a space, a port, a path, a
    // hyphen at either end, a user part, non-ASCII letters, an empty label, an unclosed bracket. A
    // port is refused here because it comes from toolPort in the settings.
    for (const char* bad :
         {"", "http://h", "a b", "h:1", "a/b", "-h", "h-", "user@h", "目标ip地址", "a..b", "[::1"}) {
        // The address is static and still holds the value of the earlier run, so without this the
        // emptiness check below would prove nothing.
        M::AddressableUpdateAddress.clear();
        trace.clear();
        log.clear();
        const std::size_t before = server->requestCount();
        ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetIp, std::string(bad));
        start();
        EXPECT_TRUE(runUntil([&] { return saw("1161"); }, 200)) << bad;
        EXPECT_TRUE(log.contains("refused the desktop tool's host")) << bad;
        EXPECT_EQ(server->requestCount(), before) << "nothing fetched for " << bad;
        EXPECT_TRUE(M::AddressableUpdateAddress.empty()) << bad;
        destroyImmediate(*host);
        host = nullptr;
    }
    for (const char* good : {"127.0.0.1", "tool-pc", "tool.local", "[::1]"})
        EXPECT_TRUE(M::IsToolHost(good)) << good;
}

TEST_F(PreviewChainTest, UnansweredClientIdsTimeOutWithTheBuiltInIds) {
    toolVersion("1");
    serve();
    PreviewSettings ps = PreviewSettings::Current();
    ps.idTimeoutSeconds = 0.2;
    ps.clientId = "built-in";
    ps.clientIdInt = 31;
    PreviewSettings::SetCurrent(ps);
    start();
    ASSERT_TRUE(runUntil([&] { return M::ClientIdInt == 31; }, 400));
    EXPECT_EQ(M::ClientId, "built-in");
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    // The limit of 0.2 s is printed without decimals, hence "0 s".
    EXPECT_TRUE(log.contains("no client id from the SDK in 0 s; the built-in one is used"));
}

TEST_F(PreviewChainTest, ABadPackagedStartUpFileOrCatalogCopyIs1161AndNoStoredIni) {
    toolVersion("1");
    serve();
    writeText(pkg() / "Ini.txt", R"({"appVersion": "1", "channelId": "p"})");
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }, 100));
    EXPECT_TRUE(log.contains("\"catalogHash\" is missing"));
    destroyImmediate(*host);
    host = nullptr;

    // The 1161 of the first half would end the next wait at once. The start-up file written below
    // is complete again, so this run gets past it and reaches the missing catalog copy.
    trace.clear();
    const std::string hash = readText(pkg() / "catalog_1.hash");
    writeText(pkg() / "Ini.txt",
              "{\"appVersion\": \"1\", \"catalogHash\": \"" + hash +
                  "\", \"greenMode\": 1, \"logConsole\": 1, \"logFile\": 0, \"platformType\": 2, "
                  "\"channelId\": \"p\"}");
    fs::remove(pkg() / "aa" / "catalog.json");
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }, 200));
    EXPECT_TRUE(log.contains("aa/catalog.json could not be read"));
    // A stored Ini.txt makes the next start skip the extraction, so it must not exist after an
    // extraction that failed.
    EXPECT_FALSE(fs::exists(persist() / "Ini.txt"));
    EXPECT_FALSE(saw("9002"));
}

TEST_F(PreviewChainTest, CompareVersionValuesTheFirstTwoParts) {
    struct Case {
        std::optional<std::string> a;
        std::string b;
        int want;
    };
    // Parts compare as numbers, so 1.10 beats 1.9, and a third part is ignored. The first part
    // outranks any second part: a sum weighting it by 10000 would give 20000 for 2.0 against
    // 109999 for 1.99999 and order them wrongly. A missing version ranks below any given one.
    for (const Case& c : {Case{"1.10", "1.9", 1}, Case{"1.2.3", "1.2.9", 0}, Case{"2.0", "1.99999", 1},
                          Case{"1.2", "1.2", 0}, Case{std::nullopt, "1.0", -1}, Case{"0.9", "1.0", -1}})
        EXPECT_EQ(M::CompareVersion(c.a, c.b), c.want) << c.a.value_or("none") << " " << c.b;
    for (const char* bad : {"7", "a.b", "1.", ""})
        EXPECT_THROW(M::CompareVersion(std::string(bad), "1.0"), VersionFormatError) << bad;
}

TEST_F(PreviewChainTest, TheBundleCopyCountsEveryNameRoundingUpAndTakesPlainNamesOnce) {
    // Seven entries leave three to copy: base, missing and base2. The path-like names and the
    // number 5 are refused, and the second base is dropped without adding to the warnings counted
    // below.
    writeText(pkg() / "StreamingBundleNames.json",
              R"(["base", "missing", "../up", "a/b", "base", 5, "base2"])");
    fs::copy_file(pkg() / "Bundles" / "base", pkg() / "Bundles" / "base2");
    auto& m = startIdle();
    // The routine runs without the chain before it, so its paths are set by hand. The jar form is
    // the one Android uses for packaged files.
    M::StreamAssetsPath = "jar:file://" + pkg().string() + "!/assets/";
    M::PersistentPath = persist().string() + "/";
    fs::create_directories(persist());
    bool done = false;
    // The lambda captures nothing and takes references as parameters on purpose. A coroutine's
    // captures live in the lambda object, which is gone after this statement, while its parameters
    // are kept in the coroutine frame and refer to locals that last through the wait.
    m.startRoutine([](M& c, bool& flag) -> Routine {
        co_await c.CopyBundleFromStreamingAssetToPersistent();
        flag = true;
    }(m, done));
    ASSERT_TRUE(runUntil([&] { return done; }, 200));
    // One of three is 33.3 and two of three 66.7, which round up to 34 and 67.
    EXPECT_EQ(withPrefix("1168:"), (std::vector<std::string>{"1168:0%", "1168:34%", "1168:67%", "1168:100%"}))
        << "three plain names; a failed copy still counts";
    EXPECT_TRUE(fs::exists(persist() / "Bundles" / "base"));
    EXPECT_TRUE(fs::exists(persist() / "Bundles" / "base2"));
    EXPECT_FALSE(fs::exists(persist() / "Bundles" / "missing"));
    std::size_t warnings = 0;
    for (const auto& w : log.texts(LogLevel::Warning))
        warnings += w.find("StreamingBundleNames.json names") != std::string::npos ||
                    w.find("the packaged bundle missing could not be read") != std::string::npos;
    EXPECT_EQ(warnings, 4u) << "three refused names and the missing file";
}

TEST_F(PreviewChainTest, NothingInTheStartUpGroupsSendsNoDownloadEventsAndGoesOnToGroupC) {
    groups(R"({"C": ["C"]})");
    toolVersion("1");
    serve();
    start();
    ASSERT_TRUE(runToEnd());
    // 1154 also marks the end of a group C download, but that needs a 1165 event, which this test
    // does not send.
    for (const char* event : {"1150", "1154", "1156"}) EXPECT_EQ(count(event), 0u) << event;
    EXPECT_EQ(M::CBundleList, std::vector<std::string>{"C"});
    EXPECT_GT(M::TotalSize, 0) << "group C's size";
    EXPECT_EQ(M::splitCBundleDownloadList().size(), 1u);
}

TEST_F(PreviewChainTest, WithoutTheBundleListNoPackagedBundleIsCopiedAndTheChainGoesOn) {
    // This file is optional, unlike aa/catalog.json: its absence is logged, and the extraction
    // still finishes and stores Ini.txt.
    fs::remove(pkg() / "StreamingBundleNames.json");
    toolVersion("1");
    serve();
    start();
    ASSERT_TRUE(runToEnd()) << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_TRUE(log.contains("no StreamingBundleNames.json; no packaged bundles"));
    EXPECT_FALSE(fs::exists(persist() / "Bundles" / "base"));
    EXPECT_TRUE(fs::is_regular_file(persist() / "Ini.txt"));
}

TEST_F(PreviewChainTest, WithoutGroupCTheEndComesAtOnceAndTheListKeepsItsValue) {
    groups(R"({"A1": ["A1"]})");
    toolVersion("1");
    serve();
    M::CBundleList = {"earlier"};
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(M::CBundleList, std::vector<std::string>{"earlier"});
    const auto end = std::find(trace.begin(), trace.end(), "1154");
    ASSERT_NE(end, trace.end());
    // Comparing everything after 1154 shows that no group C event slips in between the end of the
    // download and the end of the chain.
    EXPECT_EQ(std::vector<std::string>(end + 1, trace.end()),
              (std::vector<std::string>{"1164:Ready", "9002", "9004"}));
}

TEST_F(PreviewChainTest, TwentyFiveLuaFilesReportAfterTheFirstAndEveryTenthThenTheList) {
    toolVersion("1", 25);
    serve();
    start();
    ASSERT_TRUE(runToEnd());
    const auto texts = withPrefix("1168:");
    // Writing the Lua files takes the text from 60% to 100%. With 25 files the reports come after
    // files 1, 11 and 21: 60 + 40 * 1/25 = 61.6 gives 62, 40 * 11/25 gives 77.6 and so 78, and 40
    // * 21/25 gives 93.6 and so 94.
    auto at = std::find(texts.begin(), texts.end(), "1168:60%");
    ASSERT_NE(at, texts.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
              (std::vector<std::string>{"1168:62%", "1168:78%", "1168:94%"}));
    // The list is written last, so its presence means that the files before it were written; a run
    // cut short leaves no list, and the next one writes them all. The comparison allows equality
    // because the walk also meets the list itself.
    const auto listTime = fs::last_write_time(persist() / "Lua" / "AllLuaFileNames");
    for (auto& e : fs::recursive_directory_iterator(persist() / "Lua"))
        if (e.is_regular_file()) {
            EXPECT_LE(fs::last_write_time(e.path()), listTime) << e.path();
        }
    EXPECT_EQ(LuaFileList::Parse(readText(persist() / "Lua" / "AllLuaFileNames")).keys.size(), 25u);
}

TEST_F(PreviewChainTest, AnUnchangedListLeavesTheStoredFilesUnlessTheStoredListIsGone) {
    deliverFirstVersion();
    const fs::path hello = storedHello();
    writeText(hello, "edited on the device");
    // The pass with the list comes first: it leaves the edited text in place, and the second pass
    // then shows that text being replaced.
    for (bool listThere : {true, false}) {
        restart();
        if (!listThere) fs::remove(persist() / "Lua" / "AllLuaFileNames");
        start();
        ASSERT_TRUE(runToEnd());
        if (listThere) {
            EXPECT_EQ(readText(hello), "edited on the device") << "size 0 and the list stored: untouched";
        } else {
            EXPECT_EQ(stored(hello), "return 'Hello 1'\n") << "without the stored list every file is written";
        }
    }
}

TEST_F(PreviewChainTest, ANewerVersionBringsItsScripts) {
    toolVersion("1");
    toolVersion("2", 1, {"A1", "A2", "B", "C"}, " changed");
    serve();
    start();
    ASSERT_TRUE(runToEnd());
    restart();
    // The package has not changed, so the stored start-up file still holds, and the new scripts
    // can only come from the tool's second catalog.
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetCatalogVersion, "2");
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(stored(storedHello()), "return 'Hello 2 changed'\n");
}

TEST_F(PreviewChainTest, RefusedListKeysRefuseTheUpdateAndKeepTheStoredFiles) {
    deliverFirstVersion();
    const fs::path hello = storedHello();
    const std::string before = readText(hello);
    for (const char* bad : {"../outside", "Other/x", "Lua/../x", "/Lua/x", "Lua//x", "Lua/a\\b"}) {
        restart();
        // The tool's own list, naming a key that leaves the folder.
        writeText(dir.path() / "tool" / "1" / "Lua" / "AllLuaFileNames.txt",
                  std::string("Lua/preview/Hello\n") + bad + "\n");
        serve();
        start();
        ASSERT_TRUE(runUntil([&] { return saw("1161"); })) << bad;
        EXPECT_TRUE(log.contains("the Lua list is refused: line 2 is not a plain path under \"Lua/\""))
            << bad;
        EXPECT_FALSE(saw("9002")) << bad;
        EXPECT_EQ(readText(hello), before) << "stored files untouched for " << bad;
    }
    std::string many;
    // The inclusive bound makes 10001 keys, a count the parser refuses.
    for (int i = 0; i <= 10000; ++i) many += "Lua/f" + std::to_string(i) + "\n";
    EXPECT_THROW(LuaFileList::Parse(many), std::invalid_argument);
    auto ok = LuaFileList::Parse("Lua/a/Main\r\n\nLua/b/Main\nLua/a/Main\n");
    EXPECT_EQ(ok.keys, (std::vector<std::string>{"Lua/a/Main", "Lua/b/Main"}))
        << "blank lines, \\r and repeats";
}

TEST_F(PreviewChainTest, EntriesLandByTheirAddressSoTwoFilesOfOneNameBothLand) {
    toolVersion("1");
    // These files are added after toolVersion, which empties the version's folder. Stored by file
    // name alone, one Main.lua would overwrite the other.
    writeText(dir.path() / "tool" / "1" / "Lua" / "a" / "Main.lua", "return 'a'\n");
    writeText(dir.path() / "tool" / "1" / "Lua" / "b" / "Main.lua", "return 'b'\n");
    serve();
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(stored(persist() / "Lua" / "a" / "Main.lua"), "return 'a'\n");
    EXPECT_EQ(stored(persist() / "Lua" / "b" / "Main.lua"), "return 'b'\n");
}

TEST_F(PreviewChainTest, AFileOverEightMebibytesRefusesTheUpdate) {
    deliverFirstVersion();
    const fs::path hello = storedHello();
    const std::string before = readText(hello);
    restart();
    // The text around the filler adds 8 bytes before and 2 after, so the file has 8388618 bytes,
    // 10 over the limit.
    writeText(dir.path() / "tool" / "1" / "Lua" / "preview" / "Big.lua",
              "return '" + std::string(LuaFileList::kMaxFileBytes, 'x') + "'\n");
    serve();
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }));
    EXPECT_TRUE(log.contains("larger than 8388608 bytes"));
    EXPECT_EQ(readText(hello), before);
    EXPECT_FALSE(fs::exists(persist() / "Lua" / "preview" / "Big.lua"));
}

TEST_F(PreviewChainTest, AForeignBundleLocationFailsWithOneLine) {
    toolVersion("1");
    serve();
    // Only a1 is marked remote, so one bundle whose host and port differ from the content address
    // is enough to halt the chain.
    editCatalog("1", [](nlohmann::json& j) {
        j["remoteLoadPath"] = "http://127.0.0.2:9";
        for (auto& b : j["bundles"])
            if (b["name"] == "a1") b["remote"] = true;
    });
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }));
    EXPECT_TRUE(log.contains("not under the content address"))
        << ::testing::PrintToString(log.texts(LogLevel::Error));
    EXPECT_FALSE(saw("9002"));
}

TEST_F(PreviewChainTest, ACatalogTheToolDoesNotHaveHaltsTheChainRatherThanGoingOn) {
    toolVersion("1");
    serve();
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetCatalogVersion, "9");
    start();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }));
    EXPECT_TRUE(log.contains("catalog_9.json")) << "the line names what failed";
    // These 30 extra frames give a chain that wrongly went on the time to show it; checking
    // straight after 1161 could miss that.
    runUntil([] { return false; }, 30);
    EXPECT_FALSE(saw("9002")) << "a failed load is not taken as done";
    EXPECT_FALSE(fs::exists(persist() / "Lua" / "AllLuaFileNames"));
}

TEST_F(PreviewChainTest, EmptyingTheStoredLuaFolderNeverFollowsALink) {
    toolVersion("1");
    serve();
    const fs::path outside = dir.path() / "outside";
    writeText(outside / "keep.lua", "not the client's");
    fs::create_directories(persist());
    // With no Ini.txt stored, this is a first run, which empties the Lua folder. Following the
    // link would delete keep.lua outside the client's storage; instead the link is replaced by a
    // real folder.
    fs::create_directory_symlink(outside, persist() / "Lua");
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(readText(outside / "keep.lua"), "not the client's");
    EXPECT_FALSE(fs::is_symlink(persist() / "Lua"));
    EXPECT_TRUE(fs::is_regular_file(storedHello()));
}

TEST_F(PreviewChainTest, AGroupOverTwoGibibytesIsCountedWhole) {
    toolVersion("1");
    serve();
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and would wrap to
    // -1294967296 if the sum were narrowed anywhere. Changing the catalog's number is enough,
    // since group C is only sized at start-up and its bundle is not fetched.
    editCatalog("1", [](nlohmann::json& j) {
        for (auto& b : j["bundles"])
            if (b["name"] == "c") b["size"] = 3000000000LL;
    });
    start();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(M::TotalSize, 3000000000LL);
}

// The observer alone, with the engine's real clock in the test's hand.
class PreviewObserverTest : public PreviewChainTest {
protected:
    void SetUp() override {
        PreviewChainTest::SetUp();
        // The observer's ten seconds are measured on this clock and not in engine time, so
        // stepping frames alone never uses them up; a test has to call advance.
        engine.setRealClock(clock);
    }
    std::shared_ptr<ManualRealClock> clock = std::make_shared<ManualRealClock>();
};

TEST_F(PreviewObserverTest, TenSecondsWithoutProgressGive1161AndProgressRestartsTheTime) {
    auto& m = startIdle();
    ASSERT_TRUE(runUntil([&] { return saw("1161"); }, 50)) << "its own chain has stopped";
    trace.clear();
    auto d = std::make_shared<content::DownloadOperation>();
    d->totalBytes = 100;
    m.startRoutine(m.ObserveDownloadStatusCor(d));
    // Nine seconds pass without bytes, then progress, then nine more. That makes 18 s in all but
    // only 9 since the progress, so no 1161 yet; the last three seconds bring it to 12 and past
    // the limit.
    for (int i = 0; i < 9; ++i) {
        clock->advance(1.0);
        engine.step(0.05);
    }
    d->downloadedBytes = 10; // progress at 9 s
    for (int i = 0; i < 9; ++i) {
        clock->advance(1.0);
        engine.step(0.05);
    }
    EXPECT_FALSE(saw("1161")) << "the progress restarted the ten seconds";
    for (int i = 0; i < 3; ++i) {
        clock->advance(1.0);
        engine.step(0.05);
    }
    EXPECT_TRUE(saw("1161"));
    EXPECT_TRUE(d->released()) << "the observer gave the download back";
    EXPECT_TRUE(log.contains("download abandoned (no progress for 10 s)"));
}

// A start-up group that stalls: the observer gives the download back with
// 1161, the chain halts, and the screen's retry (1171) runs it from the start.
TEST_F(PreviewObserverTest, AStalledStartUpGroupHaltsWith1161AndTheRetryRunsTheChainAgain) {
    toolVersion("1");
    serve();
    tools::PathRule stall;
    stall.stallAfterHeaders = true;
    server->setRule("/1/a1.bundle", stall);
    start();
    ASSERT_TRUE(runUntil([&] { return count("1150") > 0; })) << ::testing::PrintToString(trace);
    // The other groups' bytes may still come in at first, and each restarts the ten seconds.
    for (int i = 0; i < 60 && !saw("1161"); ++i) {
        clock->advance(1.0);
        runUntil([] { return false; }, 2);
    }
    ASSERT_TRUE(saw("1161"));
    EXPECT_TRUE(log.contains("download abandoned (no progress for 10 s)"));
    runUntil([] { return false; }, 20);
    EXPECT_FALSE(saw("9002")) << "the chain halts at the stalled group";

    server->clearRules();
    // The old 1161 has to go, or runToEnd would stop on it at once. No new controller is started:
    // the one that halted answers the restart event itself.
    trace.clear();
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
    ASSERT_TRUE(runToEnd()) << ::testing::PrintToString(trace);
    EXPECT_TRUE(saw("1173")) << "from the start of the chain";
    EXPECT_TRUE(saw("1154"));
}

TEST_F(PreviewChainTest, Event1165StartsGroupCAndAgainDuringItResumesTheInterruptedGroupAnd1166Pauses) {
    toolVersion("1");
    serve();
    auto& m = start();
    ASSERT_TRUE(runToEnd());
    ASSERT_GT(M::TotalSize, 0);
    // The C bundle trickles so that the download is still running.
    tools::PathRule slow;
    slow.bytesPerSecond = 20;
    server->setRule("/1/c.bundle", slow);
    trace.clear();
    // The handler acts within SendEvent, so the state can be checked before any frame is stepped.
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    EXPECT_TRUE(m.cDownloadRunning());
    EXPECT_EQ(M::cBundleDownloadIndex(), 1);
    // Without the step back the index would move on to 2 and the interrupted group would be left
    // out.
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    EXPECT_TRUE(m.cDownloadRunning());
    EXPECT_EQ(M::cBundleDownloadIndex(), 1) << "stepped back, then the same group again";
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_PAUSE);
    EXPECT_FALSE(m.cDownloadRunning());
    EXPECT_EQ(M::cBundleDownloadIndex(), 0) << "a pause counts the group as not fetched";
    // Counted right after the pause, so that any later 1167 would mean the download is still
    // alive.
    const std::size_t updates = count("1167");
    runUntil([] { return false; }, 20);
    EXPECT_EQ(count("1167"), updates) << "no progress after the pause";

    server->clearRules();
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    ASSERT_TRUE(runUntil([&] { return saw("1154"); }));
    EXPECT_EQ(M::TotalSize, 0);
    EXPECT_FALSE(m.cDownloadRunning());
    trace.clear();
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    EXPECT_FALSE(m.cDownloadRunning()) << "1165 after the end does nothing";
    // The one entry is the test's own send, recorded by the fixture's handler. With the group
    // fetched and TotalSize at 0, there is nothing left for the event to start.
    EXPECT_EQ(trace, std::vector<std::string>{"1165"}) << "no download starts";
}

} // namespace
} // namespace zq
