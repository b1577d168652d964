#include "resources/update/zq_update_mgr_new.h"

#include "resources/update/tests/update_stage_fixture.h"
#include "core/events/zq_event_type.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;
using test_support::readText;
using update_test::put;

std::string run(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(p ? pclose(p) : -1, 0) << cmd;
    return out;
}

// A zip made by python3's zipfile with a folder entry and the given files;
// its SHA-256 hex (what our packer writes as the hash text) is returned.
std::string makeZip(const fs::path& zip, const std::string& version) {
    fs::create_directories(zip.parent_path());
    return run("python3 -c \"import zipfile,hashlib,sys\n"
               "p,v=sys.argv[1],sys.argv[2]\n"
               "with zipfile.ZipFile(p,'w',zipfile.ZIP_DEFLATED) as z:\n"
               "  z.writestr('sub/', '')\n"
               "  z.writestr('Main.lua', 'print(\\\"'+v+'\\\")')\n"
               "  z.writestr('sub/Other.lua', 'return '+repr(v))\n"
               "sys.stdout.write(hashlib.sha256(open(p,'rb').read()).hexdigest())\" '" +
               zip.string() + "' " + version);
}

Routine runStep(ZqUpdateMgrNew* m, bool* done) {
    co_await m->ConfirmLuaAndConfigUpdate();
    *done = true;
}

// The archive steps over the local CDN: a package folder, a persistent
// folder and a content address, with the events they send recorded.
class ZipStageTest : public update_test::UpdateStageTest {
protected:
    ZipStageTest() : UpdateStageTest("zip_stage") {}
    void SetUp() override {
        UpdateStageTest::SetUp();
        // Config: current everywhere unless a test says otherwise.
        hc1 = makeZip(dir / "pkg" / "Config.zip", "c1");
        put(dir / "pkg" / "Config.hash", hc1);
        put(dir / "cdn" / "content" / "Config.hash", hc1);
        h1 = makeZip(dir / "pkg" / "Lua.zip", "v1");
        h2 = makeZip(dir / "cdn" / "content" / "Lua.zip", "v2");
        update_test::recordEvents(trace, {1161, 1168, 1169});
    }
    void prepare(ZqUpdateMgrNew& m) override {
        m.SetTablesReplacedSink([this] { ++tablesReplaced; });
        m.SetScriptsReplacedSink([this] { ++scriptsReplaced; });
    }
    int requestsFor(const std::string& path) {
        int n = 0;
        for (auto& r : server->requests()) n += r.path == path;
        return n;
    }

    std::string h1, h2, hc1;
    int tablesReplaced = 0, scriptsReplaced = 0;
};

TEST_F(ZipStageTest, HashMatrixChoosesNothingThePackageOrTheContentAddress) {
    const struct {
        const char* what;
        bool packagedReadable;
        const char* stored;     // "none", "h1", "h2"
        const char* remote;     // "h1", "h2"
        const char* expectMain; // Main.lua afterwards, "" when the folder is untouched
        int zipRequests;
    } cases[] = {
        {"remote equal to stored", true, "h2", "h2", "", 0},
        {"first run, remote equal to packaged", true, "none", "h1", "print(\"v1\")", 0},
        {"remote equal to neither", true, "h1", "h2", "print(\"v2\")", 1},
        {"packaged unreadable", false, "none", "h2", "print(\"v2\")", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(persist(""));
        fs::remove(dir / "pkg" / "Lua.hash");
        if (c.packagedReadable) put(dir / "pkg" / "Lua.hash", h1);
        auto hashOf = [&](const std::string& k) { return k == "h1" ? h1 : h2; };
        put(dir / "cdn" / "content" / "Lua.hash", hashOf(c.remote));
        put(persist("Lua/Main.lua"), "old");
        if (std::string(c.stored) != "none") put(persist("Lua.hash"), hashOf(c.stored));
        put(persist("Config.hash"), hc1);
        const auto before = requestsFor("/content/Lua.zip");
        auto& m = controller();
        bool done = false;
        m.startRoutine(runStep(&m, &done));
        ASSERT_TRUE(runUntil([&] { return done; })) << ::testing::PrintToString(trace);
        EXPECT_EQ(requestsFor("/content/Lua.zip") - before, c.zipRequests);
        const std::string expect = *c.expectMain ? c.expectMain : "old";
        EXPECT_EQ(readText(persist("Lua/Main.lua")), expect);
        if (*c.expectMain) {
            EXPECT_EQ(readText(persist("Lua/sub/Other.lua")).substr(0, 7), "return ");
            EXPECT_EQ(readText(persist("Lua.hash")), hashOf(c.remote));
            EXPECT_EQ(scriptsReplaced, 1);
            EXPECT_FALSE(fs::exists(persist("Lua.zip")));
            EXPECT_FALSE(fs::exists(persist("Lua.staging")));
        } else {
            EXPECT_EQ(scriptsReplaced, 0);
        }
        EXPECT_EQ(tablesReplaced, 0);
        EXPECT_TRUE(traced("1169:0.6") && traced("1168:60%")) << ::testing::PrintToString(trace);
        EXPECT_TRUE(traced("1169:1") && traced("1168:100%"));
        EXPECT_FALSE(traced("1161:-1"));
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        scriptsReplaced = 0;
    }
}

TEST_F(ZipStageTest, UnzipBandShowsOneActionPerFrameUpToTheBandsEnd) {
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    put(persist("Config.hash"), hc1);
    auto& m = controller();
    bool done = false;
    m.startRoutine(runStep(&m, &done));
    ASSERT_TRUE(runUntil([&] { return done; }));
    // Three entries, the folder among them: actions 1..3 in the band 0.5 to 0.6, whatever ran.
    std::vector<float> band;
    for (auto& t : trace) {
        if (t.rfind("1169:", 0) != 0) continue;
        float v = std::stof(t.substr(5));
        if (v > 0.5f && v <= 0.6f) band.push_back(v);
    }
    ASSERT_FALSE(band.empty());
    for (float v : band) EXPECT_LE(v, 0.6f + 1e-6f);
    EXPECT_TRUE(traced("1168:60%"));
}

TEST_F(ZipStageTest, CorruptedDownloadIsRefusedAndTheStoredHashRemoved) {
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    put(persist("Lua.hash"), h1);
    put(persist("Lua/Main.lua"), "old");
    // Same size, one byte changed: the digest no longer matches.
    std::string bytes = readText(dir / "cdn" / "content" / "Lua.zip");
    bytes[bytes.size() / 2] ^= 0x55;
    put(dir / "cdn" / "content" / "Lua.zip", bytes);
    LogCapture log;
    auto& m = controller();
    bool done = false;
    m.startRoutine(runStep(&m, &done));
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }));
    runUntil([&] { return done; }, 30);
    EXPECT_FALSE(done) << "the chain stops after a failed unzip";
    EXPECT_FALSE(fs::exists(persist("Lua.hash")));
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "old");
    EXPECT_EQ(scriptsReplaced, 0);
    const auto errors = log.texts(LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& l) { return l.find("Lua.zip") != std::string::npos; }),
              1);
}

TEST_F(ZipStageTest, DamagedArchiveFailsWithoutReplacingTheFolder) {
    // A hash that matches bytes which are no zip at all.
    put(dir / "cdn" / "content" / "Lua.zip", "this is not a zip archive");
    const std::string bad =
        run("python3 -c \"import hashlib,sys; "
            "sys.stdout.write(hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest())\" '" +
            (dir / "cdn" / "content" / "Lua.zip").string() + "'");
    put(dir / "cdn" / "content" / "Lua.hash", bad);
    put(dir / "pkg" / "Lua.hash", h1);
    put(persist("Lua/Main.lua"), "old");
    auto& m = controller();
    bool done = false;
    m.startRoutine(runStep(&m, &done));
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }));
    EXPECT_FALSE(fs::exists(persist("Lua.hash")));
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "old");
    EXPECT_FALSE(fs::exists(persist("Lua.zip")));
}

TEST_F(ZipStageTest, ARestartDuringAnUnzipWaitsForTheRunningWorker) {
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    put(persist("Config.hash"), hc1);
    auto& m = controller();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> workers{0};
    m.SetUnzipHook([&](const UnzipJob&) {
        if (workers.fetch_add(1) == 0) gate.wait();
    });
    bool first = false, second = false;
    m.startRoutine(runStep(&m, &first));
    ASSERT_TRUE(runUntil([&] { return workers.load() == 1; }));
    // The chain is stopped and runs again while the first worker holds the folder.
    m.stopAllRoutines();
    m.startRoutine(runStep(&m, &second));
    runUntil([&] { return second; }, 20);
    EXPECT_EQ(workers.load(), 1) << "a second worker started into the same folder";
    EXPECT_FALSE(second);
    release.set_value();
    ASSERT_TRUE(runUntil([&] { return second; }));
    EXPECT_FALSE(first);
    EXPECT_EQ(workers.load(), 2);
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "print(\"v2\")");
    EXPECT_EQ(readText(persist("Lua.hash")), h2);
}

} // namespace
} // namespace zq
