#include "resources/update/zq_update_mgr_new.h"

#include "platform/content/content_system.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/storage/zq_storage_tool.h"
#include "sdk/tests/sdk_fixture.h"
#include "tools/content_server/content_server.h"
#include "tools/contentpack/content_packer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;
using AAM = AddressableAssetManager;
using test_support::readText;
using test_support::TempDir;
using testing_sdk::SdkTest;

void put(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    test_support::writeText(p, text);
}

Routine runAndMark(Routine r, bool* done) {
    co_await std::move(r);
    *done = true;
}

// The content stages with a packed catalog in the package, its newer form
// at a file address, the zips current, and the events recorded.
class ContentStageTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        ZqUpdateMgrNew::ResetForTests();
        AAM::Reset();
        server = std::make_unique<tools::ContentServer>((dir / "cdn").string());
        fs::create_directories(dir / "cdn" / "content");
        server->start();
        auto& app = engine.application();
        app.streamingAssetsPath = (dir / "pkg").string();
        app.persistentDataPath = (dir / "persist").string();
        app.dataPath = (dir / "app.apk").string();
        fs::create_directories(app.persistentDataPath);
        ZqStorageTool::SetInt(ZqUpdateMgrNew::kPrivacyKey, 1);
        wake();
        tools::PackOptions o;
        o.remoteLoadPath = "file://" + (dir / "remote").string();
        o.remoteCatalog = "file://" + (dir / "remote" / "catalog.json").string();
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v1", (dir / "pkg" / "aa").string(), o);
        tools::ContentPacker::pack(std::string(ZQ_CONTENT_FIXTURE) + "/v2", (dir / "remote").string(), o);
        fs::copy_file(dir / "pkg" / "aa" / "catalog.hash", dir / "pkg" / "catalog_1.2.0.hash");
        put(dir / "pkg" / "IniDomestic.txt", "{\"appVersion\": \"1.2.0\"}");
        for (const char* n : {"Lua", "Config"}) {
            put(dir / "pkg" / (std::string(n) + ".hash"), "same");
            put(dir / "cdn" / "content" / (std::string(n) + ".hash"), "same");
            put(persist(std::string(n) + ".hash"), "same");
        }
        cs = std::make_unique<content::ContentSystem>(content::ContentSettings{
            (dir / "pkg" / "aa").string(), (dir / "persist" / "cache").string(), {}});
        engine.scenes().registerScene("main", [](Scene&) {});
        auto& bus = ZqEventMgr::Instance();
        for (int id : {1150, 1154, 1156, 1161, 1164, 1168, 1169, 1182}) {
            bus.Register(id, EventNoneHandler::from([this, id] { trace.push_back(std::to_string(id)); }));
            bus.Register(id, EventFloatHandler::from([this, id](float v) {
                             std::ostringstream o;
                             o << id << ":" << v;
                             trace.push_back(o.str());
                         }));
            bus.Register(id, EventObjectHandler::from([this, id](const Value& v) {
                             trace.push_back(std::to_string(id) + ":" +
                                             (v.asText() ? *v.asText() : std::string("obj")));
                         }));
        }
    }
    void TearDown() override {
        if (mgrObject) destroyImmediate(*mgrObject);
        server->stop();
        cs.reset();
        AAM::Reset();
        ZqUpdateMgrNew::ResetForTests();
        SdkTest::TearDown();
    }
    ZqUpdateMgrNew& controller() {
        mgrObject = &GameObject::create("update");
        auto& m = mgrObject->addComponent<ZqUpdateMgrNew>();
        engine.step(0.1);
        m.stopAllRoutines();
        ZqUpdateMgrNew::StreamAssetsPath = "file://" + (dir / "pkg").string() + "/";
        ZqUpdateMgrNew::PersistentPath = persist("").string();
        ZqUpdateMgrNew::CurrentAppVersion = "1.2.0";
        fs::create_directories(persist(""));
        ZqUpdateMgrNew::AddressableUpdateAddress = server->url("/content");
        trace.clear();
        JavaWorld::instance().clearCalls();
        return m;
    }
    fs::path persist(const std::string& name) { return dir / "persist" / "AB_Android" / name; }
    // Frames until the predicate holds; false when it never does. The local CDN
    // answers in real time, so a wait goes on for up to a minute of real time (a
    // loaded machine is slow); maxFrames > 0 runs at most that many frames instead.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 0, double dt = 0.1) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; maxFrames > 0 ? i < maxFrames : std::chrono::steady_clock::now() < end; ++i) {
            if (done()) return true;
            world->waitIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.step(dt);
        }
        return done();
    }
    bool traced(const std::string& what) const {
        return std::find(trace.begin(), trace.end(), what) != trace.end();
    }
    // The bar values in order, repeats folded.
    std::vector<std::string> bars() const {
        std::vector<std::string> out;
        for (auto& t : trace)
            if (t.rfind("1169:", 0) == 0 && (out.empty() || out.back() != t.substr(5)))
                out.push_back(t.substr(5));
        return out;
    }
    std::size_t analyticsCount(const std::string& event) {
        std::size_t n = 0;
        for (auto& a : argsOf("GATrack")) n += a.find(event) != std::string::npos;
        return n;
    }

    TempDir dir{"content_stage"};
    std::unique_ptr<tools::ContentServer> server;
    std::unique_ptr<content::ContentSystem> cs;
    std::vector<std::string> trace;
    GameObject* mgrObject = nullptr;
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
    for (int i = 0; i < 60; ++i) {
        clock->advance(1.0);
        engine.step(0.1);
    }
    EXPECT_FALSE(std::any_of(trace.begin(), trace.end(), [](auto& t) { return t.rfind("1161:", 0) == 0; }));
    EXPECT_TRUE(traced("1169:0.15"));
    for (int i = 0; i < 3; ++i) {
        clock->advance(1.0);
        engine.step(0.1);
    }
    std::vector<std::string> got;
    for (auto& t : trace)
        if (t.rfind("1161:", 0) == 0 && t != "1161:obj") got.push_back(t);
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    const float seconds = std::stof(got[0].substr(5));
    EXPECT_GT(seconds, 60.0f);
    EXPECT_LT(seconds, 62.5f);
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
    EXPECT_TRUE(m.CopyFileFromAsset("IniDomestic.txt"));
    EXPECT_EQ(readText(persist("IniDomestic.txt")), "{\"appVersion\": \"1.2.0\"}");
}

TEST_F(ContentStageTest, AFailedExtractionRequestLeavesNoMarker) {
    fs::remove(dir / "pkg" / "catalog_1.2.0.hash");
    auto& m = controller();
    bool done = false;
    m.startRoutine(runAndMark(m.ExtractResourceCor(), &done));
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }));
    runUntil([&] { return done; }, 20);
    EXPECT_FALSE(done);
    EXPECT_FALSE(fs::exists(persist("IniDomestic.txt")));
    EXPECT_FALSE(fs::exists(cs->cachedCatalogPath("main") + ".json"));
}

TEST_F(ContentStageTest, PackagedBundleArchiveIsUnpackedWithItsTwoBands) {
    std::string cmd = "python3 -c \"import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                      "  z.writestr('ui.bundle','x'*5000)\n  z.writestr('fx.bundle','y'*100)\" '" +
                      (dir / "pkg" / "Bundles.zip").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto& m = controller();
    ZqUpdateMgrNew::ExtractBundle = true;
    ZqUpdateMgrNew::_streamingPathBundleGuid = "guid-7";
    bool done = false;
    m.startRoutine(runAndMark(m.CopyBundleFromStreamingAssetToPersistent(), &done));
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_EQ(readText(persist("Bundles/ui.bundle")), std::string(5000, 'x'));
    EXPECT_EQ(readText(persist("StreamingBundleNames.guid")), "guid-7");
    EXPECT_FALSE(fs::exists(persist("Bundles.zip")));
    const auto b = bars();
    EXPECT_EQ(b.front(), "0");
    EXPECT_EQ(b.back(), "1");
    for (auto& v : b) EXPECT_LE(std::stof(v), 1.0f);
    EXPECT_TRUE(traced("1168:100%"));
}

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
        if (c.n > 0) {
            EXPECT_EQ(flat, keys);
        }
    }
    AAM::MeanwhileDownloadCount = saved;
}

} // namespace
} // namespace zq
