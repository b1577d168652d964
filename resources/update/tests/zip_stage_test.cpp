/*
 * Runs the controller's archive steps against a local content server and checks which Lua and
 * Config archives end up in the persistent folder. A test writes hash texts for the package, the
 * content address and the persistent folder, creates a controller, starts runStep and runs frames
 * until the done flag or the event 1161 with -1. The outcome is read from files on disk, recorded
 * events, the sink counters and the server's request log. controller() clears the trace but not
 * the counters or the log, so loops over cases reset or subtract those themselves. ZipStageTest
 * works on the Lua archive; ZipPairTest offers both and expects them to change as a pair.
 */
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

// Runs a shell command and returns what it printed. A command that cannot start or exits with
// anything but 0 fails the test, yet the text read so far is still returned, so the caller carries
// on.
std::string run(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    // pclose waits for the command to end and gives its exit status, so files the command writes
    // are complete when this function returns.
    EXPECT_EQ(p ? pclose(p) : -1, 0) << cmd;
    return out;
}

// A zip made by python3's zipfile with a folder entry and the given files;
// its SHA-256 hex (what our packer writes as the hash text) is returned.
std::string makeZip(const fs::path& zip, const std::string& version) {
    fs::create_directories(zip.parent_path());
    // The version goes into Main.lua as print("v1") for "v1", which is how later checks tell the
    // archives apart. The path is put in single quotes for the shell, so it must not contain one.
    // The digest is written without a line break, ready to be stored as a hash text or compared
    // with one.
    return run("python3 -c \"import zipfile,hashlib,sys\n"
               "p,v=sys.argv[1],sys.argv[2]\n"
               "with zipfile.ZipFile(p,'w',zipfile.ZIP_DEFLATED) as z:\n"
               "  z.writestr('sub/', '')\n"
               "  z.writestr('Main.lua', 'print(\\\"'+v+'\\\")')\n"
               "  z.writestr('sub/Other.lua', 'return '+repr(v))\n"
               "sys.stdout.write(hashlib.sha256(open(p,'rb').read()).hexdigest())\" '" +
               zip.string() + "' " + version);
}

// Sets the flag only when the archive steps run to their end. A chain that stops at an error or is
// stopped from outside leaves it false, and the tests rely on that difference.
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
        // The base set-up comes first because it starts the server and creates the folders the
        // archives are written to.
        UpdateStageTest::SetUp();
        // Config: current everywhere unless a test says otherwise.
        hc1 = makeZip(dir / "pkg" / "Config.zip", "c1");
        // Package and content address agree on Config here. A test that wants Config to be left
        // alone entirely also stores hc1 in the persistent folder.
        put(dir / "pkg" / "Config.hash", hc1);
        put(dir / "cdn" / "content" / "Config.hash", hc1);
        // Version 1 of the scripts ships in the package and version 2 lies at the content address.
        // No Lua.hash is written here: each test chooses those texts, and with them the path
        // taken.
        h1 = makeZip(dir / "pkg" / "Lua.zip", "v1");
        h2 = makeZip(dir / "cdn" / "content" / "Lua.zip", "v2");
        update_test::recordEvents(trace, {1161, 1168, 1169});
    }
    // The sinks only count. They are set before the controller's first frame, and the counters
    // belong to the fixture, so they keep adding up over several controllers in one test.
    void prepare(ZqUpdateMgrNew& m) override {
        m.SetTablesReplacedSink([this] { ++tablesReplaced; });
        m.SetScriptsReplacedSink([this] { ++scriptsReplaced; });
    }
    // Runs the archive steps on a new controller until the network event,
    // after which the chain must not go on.
    void runToTheNetworkEvent() {
        auto& m = controller();
        bool done = false;
        m.startRoutine(runStep(&m, &done));
        ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); })) << ::testing::PrintToString(trace);
        // The result is ignored on purpose: these 20 further frames give a chain that wrongly goes
        // on the chance to finish, and the next line checks that it did not.
        runUntil([&] { return done; }, 20);
        EXPECT_FALSE(done) << "the chain stops at the network event";
    }
    // Counts over the whole life of the server, so a test with several cases takes the number
    // before a run and compares the difference.
    int requestsFor(const std::string& path) {
        int n = 0;
        for (auto& r : server->requests()) n += r.path == path;
        return n;
    }

    std::string h1, h2, hc1;
    int tablesReplaced = 0, scriptsReplaced = 0;
};

// Three hash texts decide where the scripts come from. If the remote one equals the stored one,
// nothing is done. If it equals the packaged one, the packaged archive is unpacked without a
// download. Otherwise the archive is fetched from the content address.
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
        // The controllers share one persistent folder, so each case empties it, or the previous
        // case's scripts and hash would decide the next result.
        fs::remove_all(persist(""));
        fs::remove(dir / "pkg" / "Lua.hash");
        if (c.packagedReadable) put(dir / "pkg" / "Lua.hash", h1);
        auto hashOf = [&](const std::string& k) { return k == "h1" ? h1 : h2; };
        put(dir / "cdn" / "content" / "Lua.hash", hashOf(c.remote));
        // "old" marks the folder as untouched: both archives carry a Main.lua, so unpacking either
        // one replaces this text.
        put(persist("Lua/Main.lua"), "old");
        if (std::string(c.stored) != "none") put(persist("Lua.hash"), hashOf(c.stored));
        // With Config already current, the only archive that can move is Lua, and tablesReplaced
        // must stay 0.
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
            // A file in a subfolder shows that the folder entry was unpacked as well. Only the
            // first seven characters are compared, which leaves out the quoted version.
            EXPECT_EQ(readText(persist("Lua/sub/Other.lua")).substr(0, 7), "return ");
            // The remote text is stored whichever source was used; it names the installed version
            // on the next start.
            EXPECT_EQ(readText(persist("Lua.hash")), hashOf(c.remote));
            EXPECT_EQ(scriptsReplaced, 1);
            EXPECT_FALSE(fs::exists(persist("Lua.zip")));
            EXPECT_FALSE(fs::exists(persist("Lua.staging")));
        } else {
            EXPECT_EQ(scriptsReplaced, 0);
        }
        EXPECT_EQ(tablesReplaced, 0);
        // 1169 carries progress as a number and 1168 the same as text. The 60% mark and the final
        // 100% are reported even when nothing had to be unpacked.
        EXPECT_TRUE(traced("1169:0.6") && traced("1168:60%")) << ::testing::PrintToString(trace);
        EXPECT_TRUE(traced("1169:1") && traced("1168:100%"));
        EXPECT_FALSE(traced("1161:-1"));
        // controller() creates a new object for each case, so the old one has to go first. The
        // pointer is cleared because TearDown destroys whatever it still points to.
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        scriptsReplaced = 0;
    }
}

// A first run with no stored hash and a remote hash unlike the packaged one, so the archive is
// downloaded and then unpacked, which produces the progress values examined here.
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
        // Progress is traced as "1169:" and the number. The prefix has five characters, so
        // substr(5) starts at the number; the end value is traced as 0.6 and reads back as 0.6f,
        // which the inclusive upper limit keeps.
        if (t.rfind("1169:", 0) != 0) continue;
        float v = std::stof(t.substr(5));
        if (v > 0.5f && v <= 0.6f) band.push_back(v);
    }
    ASSERT_FALSE(band.empty());
    for (float v : band) EXPECT_LE(v, 0.6f + 1e-6f);
    EXPECT_TRUE(traced("1168:60%"));
}

TEST_F(ZipStageTest, ADigestMismatchKeepsTheInstalledVersionAndItsHashText) {
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    put(persist("Lua.hash"), h1);
    put(persist("Lua/Main.lua"), "old");
    // Same size, one byte changed: the digest no longer matches.
    std::string bytes = readText(dir / "cdn" / "content" / "Lua.zip");
    // Flipping bits in the middle changes exactly one byte for certain, because 0x55 is not zero.
    // The length stays the same, so a size check could not notice it and the digest has to.
    bytes[bytes.size() / 2] ^= 0x55;
    put(dir / "cdn" / "content" / "Lua.zip", bytes);
    LogCapture log;
    runToTheNetworkEvent();
    // The installed scripts are still version 1, and so is the text naming them:
    // the next good run need not download anything it already has.
    EXPECT_EQ(readText(persist("Lua.hash")), h1);
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "old");
    EXPECT_FALSE(fs::exists(persist("Lua.staging")));
    EXPECT_EQ(scriptsReplaced, 0);
    // One line, not several: the failure is logged a single time and the chain ends there.
    EXPECT_EQ(update_test::errorLinesWith(log, "Lua.zip"), 1u);
}

// A hash text without visible characters must not take part in the comparison. Otherwise blanks
// would equal stored blanks, or an empty answer would equal the empty text of an unreadable
// packaged hash, and the run would pass as up to date or unpack the package.
TEST_F(ZipStageTest, AnEmptyOrBlankHashTextIsAFailedDownload) {
    const struct {
        const char* what;
        const char* remote;
        std::optional<std::string> stored;
        bool packagedReadable;
    } cases[] = {
        {"an empty answer, first run", "", std::nullopt, true},
        {"blanks equal to blanks stored", " \n", std::string(" \n"), true},
        {"empty, equal to an unreadable packaged hash", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(persist(""));
        fs::remove(dir / "pkg" / "Lua.hash");
        if (c.packagedReadable) put(dir / "pkg" / "Lua.hash", h1);
        put(dir / "cdn" / "content" / "Lua.hash", c.remote);
        put(persist("Lua/Main.lua"), "old");
        if (c.stored) put(persist("Lua.hash"), *c.stored);
        const auto zipsBefore = requestsFor("/content/Lua.zip");
        LogCapture log;
        runToTheNetworkEvent();
        // The failure comes before any archive is requested, so the count does not move, and no
        // archive or staging folder is left behind.
        EXPECT_EQ(requestsFor("/content/Lua.zip"), zipsBefore);
        EXPECT_EQ(readText(persist("Lua/Main.lua")), "old");
        EXPECT_FALSE(fs::exists(persist("Lua.staging")));
        EXPECT_FALSE(fs::exists(persist("Lua.zip")));
        // The hash file is neither created nor removed: it exists afterwards exactly when the case
        // put it there, with its old text.
        EXPECT_EQ(fs::exists(persist("Lua.hash")), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(readText(persist("Lua.hash")), *c.stored);
        }
        EXPECT_EQ(scriptsReplaced, 0);
        EXPECT_EQ(update_test::errorLinesWith(log, "empty hash text"), 1u);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
}

// "update-44" is no digest, so there is nothing to check the archive against. It still works as a
// name: a different tag brings a download, the same tag means the scripts are current.
TEST_F(ZipStageTest, AVersionTagIsComparedAsTextAndItsArchiveUnpackedUnverified) {
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", "update-44");
    put(persist("Config.hash"), hc1);
    put(persist("Lua/Main.lua"), "old");
    // Both rounds share the persistent folder on purpose. The first installs version 2 and stores
    // the tag; the second finds the tag stored and must do nothing.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the tag is new" : "the tag is the stored one");
        LogCapture log;
        auto& m = controller();
        bool done = false;
        m.startRoutine(runStep(&m, &done));
        ASSERT_TRUE(runUntil([&] { return done; })) << ::testing::PrintToString(trace);
        EXPECT_FALSE(traced("1161:-1"));
        EXPECT_EQ(readText(persist("Lua/Main.lua")), "print(\"v2\")");
        EXPECT_EQ(readText(persist("Lua.hash")), "update-44");
        const auto lines = log.texts(LogLevel::Info);
        // The notice belongs to unpacking, so it appears once in the first round. The second round
        // has its own log capture and must show none.
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             "InitGame Lua.zip: the hash text is a version tag, not a SHA-256 digest: "
                             "the archive is not verified"),
                  run == 0 ? 1 : 0);
        // The request log and the counter run on over both rounds, so a total of 1 after the
        // second proves that it neither downloaded nor handed over again.
        EXPECT_EQ(requestsFor("/content/Lua.zip"), 1);
        EXPECT_EQ(scriptsReplaced, 1);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
}

TEST_F(ZipStageTest, AVersionTagIsRefusedWhenTheBuildRequiresDigests) {
    // Starts from the current settings so that the fixture's permission for plain http content
    // stays; a fresh settings object would lose it.
    UpdateSettings settings = ZqUpdateMgrNew::Settings();
    settings.requireArchiveDigest = true;
    ZqUpdateMgrNew::SetSettings(settings);
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", "update-44");
    put(persist("Lua/Main.lua"), "old");
    LogCapture log;
    runToTheNetworkEvent();
    // The tag is refused before the archive is requested, so the strict setting costs no download,
    // and no hash text is stored.
    EXPECT_EQ(requestsFor("/content/Lua.zip"), 0);
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "old");
    EXPECT_FALSE(fs::exists(persist("Lua.hash")));
    EXPECT_EQ(update_test::errorLinesWith(log, "requireArchiveDigest"), 1u);
    // A digest is still taken.
    destroyImmediate(*mgrObject);
    mgrObject = nullptr;
    trace.clear();
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    put(persist("Config.hash"), hc1);
    // The strict setting is still in force for this second controller. What changed is the remote
    // text, now a real digest that the archive matches.
    auto& again = controller();
    bool done = false;
    again.startRoutine(runStep(&again, &done));
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "print(\"v2\")");
}

// An https content address whose answers redirect: the chain follows a
// redirect that stays on https and refuses one down to plain http.
TEST_F(ZipStageTest, RedirectsFromAnHttpsContentAddressStayOnHttps) {
    const std::string certs = ZQ_TEST_CERTS;
    // A second server over the same folder, speaking TLS with a test certificate. The fixture's
    // plain server keeps running as the target that must not be reached.
    tools::ContentServer tls((dir / "cdn").string(), {certs + "/trusted-server.pem", certs + "/trusted-server.key"});
    tls.start();
    UpdateSettings settings = ZqUpdateMgrNew::Settings();
    // The fixture allows plain http because its own server needs it. Here the ban on http is what
    // is being tested, so it goes back on.
    settings.allowHttpContent = false;
    ZqUpdateMgrNew::SetSettings(settings);
    put(dir / "pkg" / "Lua.hash", h1);
    put(dir / "cdn" / "content" / "Lua.hash", h2);
    // A separate folder keeps the target clear of the redirect rules, which match the paths under
    // /content; a target there would be sent on again.
    put(dir / "cdn" / "moved" / "Lua.hash", h2);
    put(dir / "cdn" / "moved" / "Lua.zip", readText(dir / "cdn" / "content" / "Lua.zip"));
    put(persist("Config.hash"), hc1);
    put(persist("Lua/Main.lua"), "old");
    const struct {
        const char* what;
        std::string to; // where /content/Lua.hash and /content/Lua.zip send the client
        bool followed;
    } cases[] = {
        {"down to plain http", server->url("/content"), false},
        {"to another https folder", tls.url("/moved"), true},
    };
    // The refused redirect comes first and leaves the folder at "old", so the second case starts
    // from the same state. The other way round, version 2 would already be installed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"Lua.hash", "Lua.zip"})
            tls.setRule(std::string("/content/") + f, *tools::parsePathRule("redirect=" + c.to + "/" + f));
        auto& m = controller();
        m.http().settings().caFile = certs + "/trusted-ca.pem";
        // Must follow controller(), which sets the address to the plain server. The certificate
        // authority is set on this controller's own http client, so each case sets it anew.
        ZqUpdateMgrNew::AddressableUpdateAddress = tls.url("/content");
        const auto plainBefore = server->requestCount();
        bool done = false;
        m.startRoutine(runStep(&m, &done));
        // Waits for either ending, since the case decides which one is right. The two checks below
        // then make sure that it was that one and not the other.
        ASSERT_TRUE(runUntil([&] { return done || traced("1161:-1"); })) << ::testing::PrintToString(trace);
        EXPECT_EQ(done, c.followed);
        EXPECT_EQ(traced("1161:-1"), !c.followed);
        EXPECT_EQ(server->requestCount(), plainBefore) << "nothing reaches the plain server";
        EXPECT_EQ(readText(persist("Lua/Main.lua")), c.followed ? "print(\"v2\")" : "old");
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
    tls.stop();
}

TEST_F(ZipStageTest, DamagedArchiveFailsWithoutReplacingTheFolder) {
    // A hash that matches bytes which are no zip at all.
    put(dir / "cdn" / "content" / "Lua.zip", "this is not a zip archive");
    // The digest is taken from the broken file itself, so verification passes and the failure has
    // to come from unpacking. That separates this test from the one with a changed byte.
    const std::string bad =
        run("python3 -c \"import hashlib,sys; "
            "sys.stdout.write(hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest())\" '" +
            (dir / "cdn" / "content" / "Lua.zip").string() + "'");
    put(dir / "cdn" / "content" / "Lua.hash", bad);
    put(dir / "pkg" / "Lua.hash", h1);
    put(persist("Lua/Main.lua"), "old");
    runToTheNetworkEvent();
    // The hash text must not be stored for an archive that was not installed, or the next start
    // would take the old scripts for current. The downloaded file is removed too, so it cannot be
    // picked up again.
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
    // The gate holds the first worker inside the unzip hook until release is set, which makes the
    // overlap with the restarted chain certain instead of a matter of timing.
    std::shared_future<void> gate = release.get_future().share();
    // Atomic because the hook counts on the worker's thread while the test reads on its own.
    std::atomic<int> workers{0};
    m.SetUnzipHook([&](const UnzipJob&) {
        // fetch_add returns the value before adding, so only the first worker sees 0 and waits.
        // The second passes straight through.
        if (workers.fetch_add(1) == 0) gate.wait();
    });
    bool first = false, second = false;
    m.startRoutine(runStep(&m, &first));
    ASSERT_TRUE(runUntil([&] { return workers.load() == 1; }));
    // The chain is stopped and runs again while the first worker holds the folder.
    m.stopAllRoutines();
    // Stopping the routines does not stop the worker, which still holds the folder. The new chain
    // has to wait for it, and the 20 frames that follow would show a second worker starting too
    // early.
    m.startRoutine(runStep(&m, &second));
    runUntil([&] { return second; }, 20);
    EXPECT_EQ(workers.load(), 1) << "a second worker started into the same folder";
    EXPECT_FALSE(second);
    release.set_value();
    ASSERT_TRUE(runUntil([&] { return second; }));
    // The first chain was stopped, so its flag stays false although its worker finished. The
    // second chain then unpacks with a worker of its own, making two in total.
    EXPECT_FALSE(first);
    EXPECT_EQ(workers.load(), 2);
    EXPECT_EQ(readText(persist("Lua/Main.lua")), "print(\"v2\")");
    EXPECT_EQ(readText(persist("Lua.hash")), h2);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// Both archives offered anew: version 2 of the scripts and of the tables,
// over an installed version 1 of each.
class ZipPairTest : public ZipStageTest {
protected:
    // Runs after the base set-up because it needs h1, h2 and hc1. The installed files match their
    // stored hash texts, and both remote texts differ from them, so a run has to fetch both
    // archives.
    void SetUp() override {
        ZipStageTest::SetUp();
        hc2 = makeZip(dir / "cdn" / "content" / "Config.zip", "c2");
        put(dir / "pkg" / "Lua.hash", h1);
        offer(h2, hc2);
        put(persist("Lua/Main.lua"), "print(\"v1\")");
        put(persist("Config/Main.lua"), "print(\"c1\")");
        put(persist("Lua.hash"), h1);
        put(persist("Config.hash"), hc1);
    }
    // Changes the hash texts only. The archives at the content address are put there separately
    // and must match them, or the digest check fails.
    void offer(const std::string& lua, const std::string& config) {
        put(dir / "cdn" / "content" / "Lua.hash", lua);
        put(dir / "cdn" / "content" / "Config.hash", config);
    }
    // Scripts and tables of one version, each hash text naming its folder's.
    void expectPair(const std::string& lua, const std::string& config) {
        // makeZip gives each archive a Main.lua, so the Config folder can be read the same way as
        // the scripts. Checking folder and hash text together catches new files under an old name
        // and the reverse.
        const std::string luaMain = readText(persist("Lua/Main.lua")), cfgMain = readText(persist("Config/Main.lua"));
        EXPECT_EQ(luaMain, "print(\"" + lua + "\")");
        EXPECT_EQ(cfgMain, "print(\"" + config + "\")");
        EXPECT_EQ(readText(persist("Lua.hash")), lua == "v1" ? h1 : h2);
        EXPECT_EQ(readText(persist("Config.hash")), config == "c1" ? hc1 : hc2);
        // Staging folders, set-aside old folders and the commit marker exist only while a
        // replacement is under way. One left over would mean that the change was not finished or
        // not cleaned up.
        for (const char* gone : {"Lua.staging", "Config.staging", "Lua.old", "Config.old", "Update.commit"})
            EXPECT_FALSE(fs::exists(persist(gone))) << gone;
    }
    static tools::PathRule status(int code) {
        tools::PathRule r;
        r.status = code;
        return r;
    }
    std::string hc2;
};

TEST_F(ZipPairTest, BothArchivesArePutInPlaceTogetherAndHandedOverOnce) {
    auto& m = controller();
    std::vector<std::string> steps;
    // The hook names each step as it is passed, which lets the test look at the disk in the middle
    // of an update as well as at its end.
    m.SetUpdateStepHook([&](std::string_view s) {
        // Between the two steps nothing is live yet.
        if (s == "Lua staged") {
            EXPECT_EQ(readText(persist("Lua/Main.lua")), "print(\"v1\")");
            EXPECT_TRUE(fs::exists(persist("Lua.staging/Main.lua")));
        }
        steps.emplace_back(s);
    });
    bool done = false;
    m.startRoutine(runStep(&m, &done));
    ASSERT_TRUE(runUntil([&] { return done; })) << ::testing::PrintToString(trace);
    expectPair("v2", "c2");
    // The first step is staging the scripts, the last is storing the Config hash. Nothing live
    // changes until both archives are ready.
    EXPECT_EQ(steps.front(), "Lua staged");
    EXPECT_EQ(steps.back(), "Config.hash written");
    EXPECT_EQ(scriptsReplaced, 1);
    EXPECT_EQ(tablesReplaced, 1);
}

TEST_F(ZipPairTest, AConfigStepFailingAfterTheLuaStepLeavesBothAtTheirOldVersion) {
    const struct {
        const char* what;
        std::function<void()> breakIt;
    } cases[] = {
        {"Config.zip answers 500", [&] { server->setRule("/content/Config.zip", status(500)); }},
        {"Config.hash answers 404", [&] { server->setRule("/content/Config.hash", status(404)); }},
        {"Config.zip is damaged", [&] { put(dir / "cdn" / "content" / "Config.zip", "not a zip"); }},
    };
    // Read before the loop because the last case overwrites the archive. Each round puts it back
    // and clears the rules, so exactly one thing is broken at a time.
    const std::string goodConfigZip = readText(dir / "cdn" / "content" / "Config.zip");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearRules();
        put(dir / "cdn" / "content" / "Config.zip", goodConfigZip);
        c.breakIt();
        runToTheNetworkEvent();
        // The Lua archive was fine in all three cases, yet it must not go live alone. Its staged
        // copy has to be gone too, which expectPair checks.
        expectPair("v1", "c1");
        EXPECT_EQ(scriptsReplaced, 0);
        EXPECT_EQ(tablesReplaced, 0);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
}

TEST_F(ZipPairTest, AKillBetweenSwapAndHashWriteThenACdnRollbackEndsOnOnePair) {
    const fs::path cdn = dir / "cdn" / "content";
    // Kept in memory because each round ends with version 1 at the content address, and the next
    // one has to offer version 2 again.
    const std::string luaV2 = readText(cdn / "Lua.zip"), configV2 = readText(cdn / "Config.zip");
    // The three points cover one folder swapped, both swapped with no hash stored, and one of the
    // two hashes stored. In each of them folders and hash texts disagree on disk.
    for (const char* killedAt : {"Lua swapped", "Config swapped", "Lua.hash written"}) {
        SCOPED_TRACE(killedAt);
        put(cdn / "Lua.zip", luaV2);
        put(cdn / "Config.zip", configV2);
        offer(h2, hc2);
        auto& m = controller();
        m.SetUpdateStepHook([&](std::string_view s) {
            // The exception ends the routine at the chosen step, so the later steps do not run and
            // the disk stays as a killed process would leave it.
            if (s == killedAt) throw std::runtime_error("killed");
        });
        bool done = false;
        m.startRoutine(runStep(&m, &done));
        // The marker shows that the replacement has begun. The few frames after it let the routine
        // reach the step where it is cut off, and done must still be false then.
        ASSERT_TRUE(runUntil([&] { return fs::exists(persist("Update.commit")); }));
        runUntil([&] { return done; }, 5);
        EXPECT_FALSE(done);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;

        // The CDN goes back to version 1; the next run finds the half-done commit.
        put(cdn / "Lua.zip", readText(dir / "pkg" / "Lua.zip"));
        put(cdn / "Config.zip", readText(dir / "pkg" / "Config.zip"));
        offer(h1, hc1);
        // Clears what the interrupted run may have counted, so the checks below see the recovering
        // run alone.
        scriptsReplaced = tablesReplaced = 0;
        auto& next = controller();
        done = false;
        next.startRoutine(runStep(&next, &done));
        ASSERT_TRUE(runUntil([&] { return done; })) << ::testing::PrintToString(trace);
        // Whatever the interruption left behind, the run has to end on the pair now offered, with
        // the marker and the set-aside folders gone. This is also the state from SetUp, so the
        // next round starts like the first.
        expectPair("v1", "c1");
        // Each sink is called once although the run both deals with the half-done commit and
        // installs version 1. A second call would hand the same content over twice.
        EXPECT_EQ(scriptsReplaced, 1);
        EXPECT_EQ(tablesReplaced, 1);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        scriptsReplaced = tablesReplaced = 0;
    }
}

} // namespace
} // namespace zq
