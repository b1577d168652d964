/*
 * Exercises the content stages of ZqUpdateMgrNew on really packed catalogs: the catalog update,
 * the first-run extraction, the packaged bundle archive and the batched group downloads. The usual
 * course of a test is to start a routine, step the engine until a flag or an event shows up, and
 * then judge by the event trace, the analytics counts and the files on disk. The first fixture
 * serves its remote side from file addresses; the group fixture puts a scripted fetcher there, so
 * that requests can be held, failed and counted. Much of the state is static in the manager and
 * the asset manager, so the order of setup and teardown matters.
 */
#include "resources/update/zq_update_mgr_new.h"

#include "resources/update/tests/update_stage_fixture.h"
#include "core/events/zq_event_type.h"
#include "platform/content/content_system.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/content_packer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;
using AAM = AddressableAssetManager;
using test_support::readText;
using update_test::put;
using update_test::runAndMark;

// The content stages with a packed catalog in the package, its newer form
// at a file address, the zips current, and the events recorded.
class ContentStageTest : public update_test::UpdateStageTest {
protected:
    ContentStageTest() : UpdateStageTest("content_stage") {}
    void SetUp() override {
        UpdateStageTest::SetUp();
        // The asset manager's state is static, so it is reset here and again in TearDown to keep
        // tests from seeing each other's.
        AAM::Reset();
        wake();
        tools::PackOptions o;
        o.remoteLoadPath = "file://" + (dir / "remote").string();
        o.remoteCatalog = "file://" + (dir / "remote" / "catalog.json").string();
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "pkg" / "aa").string(), o);
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v2", (dir / "remote").string(), o);
        // The name carries the version given in the start-up file below.
        // AFailedExtractionRequestLeavesNoMarker removes this very file to make the extraction
        // fail.
        fs::copy_file(dir / "pkg" / "aa" / "catalog.hash", dir / "pkg" / "catalog_1.2.0.hash");
        put(dir / "pkg" / "IniDomestic.txt", "{\"appVersion\": \"1.2.0\"}");
        // Equal hashes in the package, on the CDN and in the persistent folder make both zips
        // count as current, so the tests deal with catalog work and see the zips only as progress.
        for (const char* n : {"Lua", "Config"}) {
            put(dir / "pkg" / (std::string(n) + ".hash"), "same");
            put(dir / "cdn" / "content" / (std::string(n) + ".hash"), "same");
            put(persist(std::string(n) + ".hash"), "same");
        }
        cs = std::make_unique<content::ContentSystem>(content::ContentSettings{
            (dir / "pkg" / "aa").string(), (dir / "persist" / "cache").string(), {}});
        // The catalog stage ends by opening "main", so a scene of that name has to be registered;
        // an empty one is enough.
        engine.scenes().registerScene("main", [](Scene&) {});
        update_test::recordEvents(trace, {1150, 1154, 1156, 1161, 1164, 1168, 1169, 1182});
    }
    void TearDown() override {
        // The manager goes while the content system still exists; in the reverse order its
        // routines could be left without the system they use.
        if (mgrObject) destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        cs.reset();
        AAM::Reset();
        UpdateStageTest::TearDown();
    }
    // The bar values in order, repeats folded.
    std::vector<std::string> bars() const {
        std::vector<std::string> out;
        // The prefix "1169:" is five characters long, so substr(5) leaves the value. "1169:0.15"
        // twice and then "1169:0.3" give 0.15 and 0.3; only neighbours are folded, so a value that
        // comes back later is listed again.
        for (auto& t : trace)
            if (t.rfind("1169:", 0) == 0 && (out.empty() || out.back() != t.substr(5)))
                out.push_back(t.substr(5));
        return out;
    }

    std::unique_ptr<content::ContentSystem> cs;
};

TEST_F(ContentStageTest, CatalogStageUpdatesTheCatalogAndOpensMain) {
    auto& m = controller();
    bool done = false;
    m.startRoutine(runAndMark(m.AddressableInitCor(), &done));
    ASSERT_TRUE(runUntil([&] { return done; })) << ::testing::PrintToString(trace);
    const auto b = bars();
    // From 0 through the check at 0.15 and the update band to 0.3, the zips' ends, then 1.
    ASSERT_GE(b.size(), 5u) << ::testing::PrintToString(b);
    EXPECT_EQ(b.front(), "0");
    EXPECT_TRUE(std::find(b.begin(), b.end(), "0.15") != b.end());
    EXPECT_TRUE(std::find(b.begin(), b.end(), "0.3") != b.end());
    // The index of a value's first appearance. An absent value gets b.size(), past every real
    // index, so a missing 0.6 fails the comparison with 1.
    auto at = [&](const char* v) { return std::find(b.begin(), b.end(), v) - b.begin(); };
    EXPECT_LT(at("0.15"), at("0.3"));
    EXPECT_LT(at("0.3"), at("0.6"));
    EXPECT_LT(at("0.6"), at("1"));
    EXPECT_EQ(analyticsCount("download_catalog_status_event"), 1u);
    EXPECT_TRUE(traced("1182:1"));
    EXPECT_FALSE(traced("1161:-1"));
    EXPECT_NE(engine.scenes().getSceneByName("main"), nullptr);
    // The updated catalog is cached for the next start.
    EXPECT_TRUE(fs::exists(cs->cachedCatalogPath("main") + ".json"));
    EXPECT_FALSE(ZqUpdateMgrNew::CBundleList.has_value()) << "a missing group gives no list";
}

TEST_F(ContentStageTest, CrossVersionCatalogLoadsOnlyWhenEnabledAndVersionsDiffer) {
    // The other version's catalog is the packaged one again, so the check after it finds the update.
    fs::create_directories(dir / "cdn" / "content");
    fs::copy_file(dir / "pkg" / "aa" / "catalog.json", dir / "cdn" / "content" / "catalog_7.json");
    const struct {
        const char* what;
        nlohmann::json vc;
        std::size_t reports; // catalog reports: cross-version load + the update
    } cases[] = {
        {"no entry", nullptr, 1},
        {"disabled", {{"enable_cross_version_update", false}, {"catalog_version", "7"}}, 1},
        {"same version", {{"enable_cross_version_update", true}, {"catalog_version", "1.2.0"}}, 1},
        {"enabled, another version", {{"enable_cross_version_update", true}, {"catalog_version", "7"}}, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty cache: the catalog updated by the case before would otherwise
        // be found there, and the expected update report would not come.
        fs::remove_all(dir / "persist" / "cache");
        cs = std::make_unique<content::ContentSystem>(content::ContentSettings{
            (dir / "pkg" / "aa").string(), (dir / "persist" / "cache").string(), {}});
        auto& m = controller();
        ZqUpdateMgrNew::_versionConfig = c.vc;
        ZqUpdateMgrNew::AddressableUpdateAddress = "file://" + (dir / "cdn" / "content").string();
        bool done = false;
        m.startRoutine(runAndMark(m.ConfirmCatalogIsLatest(), &done));
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(analyticsCount("download_catalog_status_event"), c.reports);
        // The next case makes its own controller, so this one is destroyed by hand; clearing the
        // pointer keeps TearDown from destroying it a second time.
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
}

TEST_F(ContentStageTest, AStalledOperationGives1161WithTheSecondsAfterSixty) {
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    auto& m = controller();
    auto op = std::make_shared<content::ContentOperation>(); // never completes
    m.startRoutine(m.WaitForAsyncOperationAndUpdateProgress(op, 0.15f, 0.15f));
    // The real clock and the engine's time advance separately: sixty rounds are 60 s of real time
    // but only 6 s of engine time, so the limit has to be measured on the real clock.
    for (int i = 0; i < 60; ++i) {
        clock->advance(1.0);
        engine.step(0.1);
    }
    // At exactly 60 s nothing may have been sent yet; the event belongs to the time after it.
    EXPECT_FALSE(std::any_of(trace.begin(), trace.end(), [](auto& t) { return t.rfind("1161:", 0) == 0; }));
    EXPECT_TRUE(traced("1169:0.15"));
    for (int i = 0; i < 3; ++i) {
        clock->advance(1.0);
        engine.step(0.1);
    }
    std::vector<std::string> got;
    for (auto& t : trace)
        if (t.rfind("1161:", 0) == 0 && t != "1161:?") got.push_back(t);
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    const float seconds = std::stof(got[0].substr(5));
    EXPECT_GT(seconds, 60.0f);
    EXPECT_LT(seconds, 62.5f);
    // Giving up includes letting go of the operation, even though it never completed.
    EXPECT_TRUE(op->released());
}

TEST_F(ContentStageTest, FirstRunExtractionSeedsTheCatalogCacheAndStoresTheMarkerLast) {
    auto& m = controller();
    bool done = false;
    m.startRoutine(runAndMark(m.ExtractCatalogAndHash(), &done));
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(readText(cs->cachedCatalogPath("main") + ".json"),
              readText(dir / "pkg" / "aa" / "catalog.json"));
    EXPECT_EQ(readText(cs->cachedCatalogPath("main") + ".hash"),
              readText(dir / "pkg" / "aa" / "catalog.hash"));
    // The start-up file marks a finished extraction, so it is copied by a call of its own once the
    // catalog files are in place. A start interrupted earlier then finds no marker.
    EXPECT_TRUE(m.CopyFileFromAsset("IniDomestic.txt"));
    EXPECT_EQ(readText(persist("IniDomestic.txt")), "{\"appVersion\": \"1.2.0\"}");
}

TEST_F(ContentStageTest, AFailedExtractionRequestLeavesNoMarker) {
    fs::remove(dir / "pkg" / "catalog_1.2.0.hash");
    auto& m = controller();
    bool done = false;
    m.startRoutine(runAndMark(m.ExtractResourceCor(), &done));
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }));
    // A bounded extra wait that gives the routine the chance to run on after the failure. Its
    // result is not asserted, because running out of time is the expected outcome.
    runUntil([&] { return done; }, 20);
    EXPECT_FALSE(done);
    EXPECT_FALSE(fs::exists(persist("IniDomestic.txt")));
    EXPECT_FALSE(fs::exists(cs->cachedCatalogPath("main") + ".json"));
}

TEST_F(ContentStageTest, PackagedBundleArchiveIsUnpackedWithItsTwoBands) {
    // The archive is written by python3, which must be on the path. The single quotes around the
    // target keep a directory name with spaces in one argument.
    std::string cmd = "python3 -c \"import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                      "  z.writestr('ui.bundle','x'*5000)\n  z.writestr('fx.bundle','y'*100)\" '" +
                      (dir / "pkg" / "Bundles.zip").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto& m = controller();
    // The flag asks for the unpacking; the guid is the text that must be found in
    // StreamingBundleNames.guid afterwards.
    ZqUpdateMgrNew::ExtractBundle = true;
    ZqUpdateMgrNew::_streamingPathBundleGuid = "guid-7";
    bool done = false;
    m.startRoutine(runAndMark(m.CopyBundleFromStreamingAssetToPersistent(), &done));
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(readText(persist("Bundles/ui.bundle")), std::string(5000, 'x'));
    EXPECT_EQ(readText(persist("StreamingBundleNames.guid")), "guid-7");
    // The copied archive is only a means: once it is unpacked, the bundles and the guid file are
    // what stays.
    EXPECT_FALSE(fs::exists(persist("Bundles.zip")));
    const auto b = bars();
    EXPECT_EQ(b.front(), "0");
    EXPECT_EQ(b.back(), "1");
    // The two bands share one bar, so neither may push it above 1 on the way.
    for (auto& v : b) EXPECT_LE(std::stof(v), 1.0f);
    EXPECT_TRUE(traced("1168:100%"));
}

// The remote side of the group downloads, scripted: every bundle request is
// recorded with the cache's compression switch at that moment, and can be
// held, failed a number of times (-1: always) or answered at once.
class ScriptedFetcher : public content::ContentFetcher {
public:
    struct Call {
        std::string file;
        bool compressed;
    };
    // The compression switch comes as a callback and not as a value, because it has to be read
    // anew at each request to show when the download flips it.
    ScriptedFetcher(fs::path root, std::function<bool()> compression)
        : root_(std::move(root)), compression_(std::move(compression)) {}
    bool handles(const std::string& url) const override { return url.rfind(kBase, 0) == 0; }
    std::shared_ptr<content::FetchJob> fetch(const std::string& url) override {
        auto job = std::make_shared<content::FetchJob>();
        job->url = url;
        const std::string file = url.substr(std::string(kBase).size());
        calls.push_back({file, compression_()});
        // A positive count is used up by one per request: with 1 the first request fails and
        // leaves 0, and the second is served. A negative count is not changed, so it goes on
        // failing.
        if (auto it = failures.find(file); it != failures.end() && it->second != 0) {
            if (it->second > 0) --it->second;
            // A scripted failure is answered at once, even while hold is set, and so does not show
            // up in held.
            job->done = true;
            job->error = "scripted failure";
            return job;
        }
        // The bytes and the total are filled in for a held job as well; received, ok and done wait
        // for finish, so until then the request shows no progress.
        job->bytes = readText(root_ / file);
        job->total = job->bytes.size();
        if (hold) held.push_back(job);
        else finish(*job);
        return job;
    }
    // Nothing to pump: jobs are completed by fetch itself or by releaseHeld.
    void poll() override {}
    // Leaves hold as it is, so after the list is cleared it collects the requests of the next
    // batch alone.
    void releaseHeld() {
        for (auto& j : held) finish(*j);
        held.clear();
    }
    std::size_t callsOf(const std::string& file) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.file == file; }));
    }
    static constexpr const char* kBase = "http://cdn.test/";
    bool hold = false;
    std::map<std::string, int> failures;
    std::vector<Call> calls;
    std::vector<std::shared_ptr<content::FetchJob>> held;

private:
    static void finish(content::FetchJob& j) {
        j.received = j.total;
        j.ok = true;
        j.done = true;
    }
    fs::path root_;
    std::function<bool()> compression_;
};

// Thirty remote bundles "G00".."G29" (one key "Gnn/x" each) and a video
// bundle, packed by the packer; the bundle requests go to the scripted fetcher.
class GroupDownloadTest : public ContentStageTest {
protected:
    void SetUp() override {
        ContentStageTest::SetUp();
        const fs::path src = dir / "groups_src";
        nlohmann::json bundles = nlohmann::json::object();
        for (int i = 0; i < 30; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "G%02d", i);
            // The lengths run from 1000 to 1029, which adds up to 30435 bytes of content and
            // explains the check for more than 30000. They also keep contents different where the
            // letter repeats, as for G00 and G26.
            put(src / name / "x.bytes", std::string(1000 + static_cast<std::size_t>(i), 'a' + i % 26));
            bundles[name] = {{"remote", true}};
            keys.push_back(std::string(name) + "/x");
        }
        put(src / "Video" / "intro.video.json", R"({"length": 1, "width": 8, "height": 8, "frameRate": 30})");
        bundles["Video"] = {{"remote", true}};
        put(src / "pack.json", nlohmann::json{{"id", "main"}, {"bundles", bundles}}.dump());
        tools::PackOptions o;
        // Has to agree with ScriptedFetcher::kBase, or handles would turn the bundle requests
        // away.
        o.remoteLoadPath = "http://cdn.test";
        tools::ContentPacker::pack(src.string(), (dir / "groups").string(), o);
        makeSystem();
        auto& bus = ZqEventMgr::Instance();
        // Event 1167 is listened to in both payload forms, a float and an object, and both
        // handlers write the same prefix so that a test can look for either at once.
        bus.Register(1167, EventFloatHandler::from([this](float v) {
                         std::ostringstream o;
                         o << "1167:" << v;
                         trace.push_back(o.str());
                     }));
        bus.Register(1167, EventObjectHandler::from(
                               [this](const Value& v) { trace.push_back("1167:" + v.toString()); }));
        // The batch size is a static shared by the whole program; it is kept here and put back in
        // TearDown.
        savedCount = AAM::MeanwhileDownloadCount;
    }
    // A content system over the groups' catalog with an empty cache.
    void makeSystem() {
        fs::remove_all(dir / "persist" / "group_cache");
        // Destroyed explicitly, because assigning the result of make_unique directly would
        // construct the new system while the old one still exists.
        cs.reset();
        cs = std::make_unique<content::ContentSystem>(content::ContentSettings{
            (dir / "groups").string(), (dir / "persist" / "group_cache").string(), {}});
        auto f = std::make_shared<ScriptedFetcher>(
            dir / "groups", [this] { return cs->bundleCache().compressDownloadedBundles; });
        // A borrowed pointer: when f goes out of scope the fetcher lives on through the content
        // system, so this must be set again whenever the system is replaced.
        fetcher = f.get();
        cs->setRemoteFetcher(f);
        auto init = cs->initialize();
        init->driveToEnd();
        cs->release(init);
        // Starts switched on, so a request recorded with it off proves that the download itself
        // turned it off.
        cs->bundleCache().compressDownloadedBundles = true;
    }
    void TearDown() override {
        AAM::MeanwhileDownloadCount = savedCount;
        ContentStageTest::TearDown();
    }
    // Starts the download of the list with batches of n keys.
    void start(ZqUpdateMgrNew& m, std::vector<std::string> list, int n) {
        AAM::MeanwhileDownloadCount = n;
        ZqUpdateMgrNew::DownloadList = std::move(list);
        // Must follow the assignment of the list it measures. Tests read TotalSize before the
        // engine takes a step.
        ZqUpdateMgrNew::UpdateTotalDownloadSize();
        // The flag is a member that is set when the routine ends, so a test that starts more than
        // one download has to clear it in between.
        m.startRoutine(runAndMark(m.DownloadDependenciesNew(false, true), &done));
    }
    // Releases held requests batch by batch; the sizes of what each batch asked for.
    std::vector<std::size_t> batchSizes() {
        std::vector<std::size_t> sizes;
        // Works only with hold set. Thirty keys in batches of 25 give 25 held requests, then 5
        // after the release, and then the routine ends. If neither happens in time the loop stops
        // too, and the caller's check of done reports it.
        while (runUntil([&] { return done || !fetcher->held.empty(); }) && !done) {
            for (int i = 0; i < 3; ++i) engine.step(0.1); // the whole batch asks
            sizes.push_back(fetcher->held.size());
            fetcher->releaseHeld();
        }
        return sizes;
    }
    std::size_t count(const std::string& what) const {
        return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), what));
    }

    std::vector<std::string> keys;
    ScriptedFetcher* fetcher = nullptr;
    bool done = false;
    int savedCount = 10;
};

TEST_F(GroupDownloadTest, BatchesOfTwentyFiveAndTenInListOrder) {
    const struct {
        int n;
        std::vector<std::size_t> sizes;
    } cases[] = {{25, {25, 5}}, {10, {10, 10, 10}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Bundles cached by the case before would not be requested again, so each case gets a new
        // system with an empty cache and a new fetcher with no recorded calls.
        makeSystem();
        done = false;
        fetcher->hold = true;
        auto& m = controller();
        start(m, keys, c.n);
        ASSERT_GT(ZqUpdateMgrNew::TotalSize, 30000); // known before the start
        EXPECT_EQ(batchSizes(), c.sizes);
        ASSERT_TRUE(done);
        // In list order: the first batch asked for the first keys' bundles.
        ASSERT_EQ(fetcher->calls.size(), 30u);
        // The packed files have lower-case names, so the key "G00/x" is requested as g00.bundle.
        EXPECT_EQ(fetcher->calls.front().file, "g00.bundle");
        EXPECT_EQ(fetcher->calls.back().file, "g29.bundle");
        // The index counts batches, not keys: thirty keys end at 2 in batches of 25 and at 3 in
        // batches of 10.
        EXPECT_EQ(ZqUpdateMgrNew::DownloadIndex, static_cast<std::int32_t>(c.sizes.size()));
        EXPECT_EQ(count("1154"), 1u);
        EXPECT_EQ(count("1161:-1"), 0u);
        destroyImmediate(*mgrObject);
        mgrObject = nullptr;
    }
}

TEST_F(GroupDownloadTest, VideoKeysComeFirstWithCompressionOffThenTheBatchWithItOn) {
    auto& m = controller();
    // The video key stands between the others on purpose: being fetched first then cannot be an
    // effect of the list order.
    start(m, {"G00/x", "Video/intro", "G01/x"}, 10);
    ASSERT_TRUE(runUntil([&] { return done; }));
    ASSERT_EQ(fetcher->calls.size(), 3u);
    EXPECT_EQ(fetcher->calls[0].file, "video.bundle");
    EXPECT_FALSE(fetcher->calls[0].compressed);
    for (std::size_t i = 1; i < 3; ++i) EXPECT_TRUE(fetcher->calls[i].compressed) << fetcher->calls[i].file;
    EXPECT_TRUE(cs->bundleCache().compressDownloadedBundles);
    EXPECT_EQ(count("1154"), 1u);
}

TEST_F(GroupDownloadTest, AFailedBatchRollsBackAndIsFetchedAgain) {
    fetcher->failures["g05.bundle"] = 1;
    auto& m = controller();
    start(m, keys, 10);
    ASSERT_TRUE(runUntil([&] { return done; }));
    // One request that failed and one that was served. The repeated batch is not counted twice, so
    // the index below still ends at 3 for thirty keys.
    EXPECT_EQ(fetcher->callsOf("g05.bundle"), 2u);
    EXPECT_EQ(count("1154"), 1u);
    EXPECT_EQ(count("1161:-1"), 0u);
    EXPECT_EQ(ZqUpdateMgrNew::DownloadIndex, 3);
    // Every bundle is in the cache now: nothing is left to download.
    ZqUpdateMgrNew::UpdateTotalDownloadSize();
    EXPECT_EQ(ZqUpdateMgrNew::TotalSize, 0);
}

TEST_F(GroupDownloadTest, ThreeFailuresInARowEndTheDownloadWithTheNetworkEvent) {
    fetcher->failures["g05.bundle"] = -1;
    std::vector<std::string> list = keys;
    // The video key adds the part that runs with compression off, so that the check of the switch
    // below also holds for a download that fails afterwards.
    list.insert(list.begin() + 3, "Video/intro");
    auto& m = controller();
    start(m, list, 10);
    ASSERT_TRUE(runUntil([&] { return done; }));
    // Each attempt at the first batch asks for this bundle once, so the number of requests is the
    // number of attempts.
    EXPECT_EQ(fetcher->callsOf("g05.bundle"), 3u);
    EXPECT_EQ(count("1161:-1"), 1u);
    EXPECT_EQ(count("1154"), 0u);
    EXPECT_EQ(analyticsCount("download_res_fail_event"), 1u);
    EXPECT_TRUE(cs->bundleCache().compressDownloadedBundles) << "the switch is back after the video part";
    EXPECT_FALSE(ZqUpdateMgrNew::IsDownloading);
    // The video key is taken out of the batches, so the first holds G00 to G09 and g15.bundle
    // belongs to the second.
    EXPECT_EQ(fetcher->callsOf("g15.bundle"), 0u) << "no later batch starts";
}

TEST_F(GroupDownloadTest, TenSecondsWithoutProgressAbandonTheDownload) {
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    fetcher->hold = true;
    auto& m = controller();
    start(m, keys, 10);
    // Nineteen half-second rounds reach 9.5 s of real time, just short of the limit; the six
    // rounds after them reach 12.5 s. All requests are held, so no progress restarts the count.
    for (int i = 0; i < 19 && !count("1161:-1"); ++i) {
        clock->advance(0.5);
        engine.step(0.1);
    }
    EXPECT_EQ(count("1161:-1"), 0u) << "nothing before 10 s";
    for (int i = 0; i < 6; ++i) {
        clock->advance(0.5);
        engine.step(0.1);
    }
    EXPECT_EQ(count("1161:-1"), 1u);
    EXPECT_EQ(analyticsCount("download_res_fail_event"), 1u);
    EXPECT_TRUE(done) << "the awaiting routine ends";
    EXPECT_EQ(count("1154"), 0u);
}

TEST_F(GroupDownloadTest, PauseAndResumeGoOnAtTheDownloadIndex) {
    // The result is not needed, but the manager must exist to hear the begin and pause events,
    // which drive this test instead of start().
    controller();
    AAM::MeanwhileDownloadCount = 10;
    ZqUpdateMgrNew::DownloadList = keys;
    ZqUpdateMgrNew::UpdateTotalDownloadSize();
    fetcher->hold = true;
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    ASSERT_TRUE(runUntil([&] { return fetcher->held.size() == 10; }));
    fetcher->releaseHeld();
    ASSERT_TRUE(runUntil([&] { return fetcher->held.size() == 10; }));
    // The index moves on when a batch begins, so it is already 2 while the second batch is still
    // held. This is why resuming goes on with G20.
    EXPECT_EQ(ZqUpdateMgrNew::DownloadIndex, 2);
    EXPECT_TRUE(ZqUpdateMgrNew::IsDownloading);
    bus.SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_PAUSE);
    EXPECT_FALSE(ZqUpdateMgrNew::IsDownloading);
    // Empties the held list, so the wait for ten held requests after resuming can only be met by
    // new ones.
    fetcher->releaseHeld();
    // Serves twice: as the count that must not grow during the pause, and as the index of the
    // first request after resuming.
    const std::size_t before = fetcher->calls.size();
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    EXPECT_EQ(fetcher->calls.size(), before) << "nothing is fetched while paused";
    bus.SendEvent(ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_BEGIN);
    ASSERT_TRUE(runUntil([&] { return fetcher->held.size() == 10; }));
    // The interrupted batch is not fetched again: the next one is.
    EXPECT_EQ(fetcher->calls[before].file, "g20.bundle");
    fetcher->releaseHeld();
    ASSERT_TRUE(runUntil([&] { return count("1154") == 1; }));
    EXPECT_EQ(count("1156:?"), 0u) << "the background group reports through 1167 only";
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](auto& t) { return t.rfind("1167:", 0) == 0; }));
}

// Needs no engine or fixture, since the split works on plain lists and the static batch size
// alone. The cases cover a remainder, an exact fit, an empty list and a batch size of 0, for which
// no batches come out.
TEST(ZqUpdateMgrNewBatches, SplitsInListOrder) {
    const int saved = AAM::MeanwhileDownloadCount;
    const struct {
        int n, count;
        std::vector<std::size_t> sizes;
    } cases[] = {{10, 25, {10, 10, 5}}, {25, 25, {25}}, {10, 0, {}}, {0, 5, {}}, {3, 7, {3, 3, 1}}};
    for (auto& c : cases) {
        AAM::MeanwhileDownloadCount = c.n;
        std::vector<std::string> keys;
        for (int i = 0; i < c.count; ++i) keys.push_back("k" + std::to_string(i));
        std::vector<std::vector<std::string>> out;
        ZqUpdateMgrNew::SplitDownloadList(keys, out);
        std::vector<std::size_t> sizes;
        std::vector<std::string> flat;
        for (auto& b : out) {
            sizes.push_back(b.size());
            flat.insert(flat.end(), b.begin(), b.end());
        }
        EXPECT_EQ(sizes, c.sizes) << c.n << "/" << c.count;
        // With a batch size of 0 the five keys appear in no batch, so the joined batches equal the
        // input only for positive sizes.
        if (c.n > 0) {
            EXPECT_EQ(flat, keys);
        }
    }
    // There is no TearDown here to restore the static, so it is put back by hand.
    AAM::MeanwhileDownloadCount = saved;
}

} // namespace
} // namespace zq
