#include "resources/update/zq_version_mgr.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/files/file_utils.h"
#include "resources/update/zq_update_mgr_new.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;

const fs::path kTree = ZQ_PERFILE_CONTENT;

// The per-file server on loopback over the python-made tree, a package with
// the older release's lists, and the checker on an object.
struct VersionCheck : testing::Test {
    test_support::TempDir dir{"version_mgr"};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<tools::ContentServer> server;
    ZqVersionMgr* mgr = nullptr;

    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kTree / "manifest.txt")) << "the per-file tree is missing";
        fs::copy(kTree / "package", dir / "pkg", fs::copy_options::recursive);
        server = std::make_unique<tools::ContentServer>(kTree.string());
        server->start();
        UpdateSettings settings;
        settings.allowHttpContent = true;
        ZqUpdateMgrNew::SetSettings(settings);
        engine = std::make_unique<Engine>(EngineOptions{nullptr, std::make_shared<FixedWallClock>(0), 1});
        engine->application().streamingAssetsPath = (dir / "pkg").string();
        engine->application().persistentDataPath = (dir / "persistent").string();
        // 2026-03-04 15:07:09 local time.
        engine->setWallClock(std::make_shared<FixedWallClock>(1772636829000LL, 0));
        newChecker("/perfile/");
    }
    void TearDown() override {
        mgr = nullptr;
        engine.reset();
        server->stop();
        ZqUpdateMgrNew::SetSettings({});
    }
    void newChecker(const std::string& folder) {
        if (mgr) destroyImmediate(mgr->gameObject());
        mgr = &GameObject::create("version").addComponent<ZqVersionMgr>();
        mgr->DownloadUrl = server->url(folder);
    }
    fs::path updated(const std::string& key) { return fs::path(FileUtils::UpdateFolder()) / key; }
    // Frames until the check ends; the server answers in real time.
    bool run(double limitSeconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (mgr->outcome() == ZqVersionMgr::Outcome::Running && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine->step(1.0 / 60);
        }
        return mgr->outcome() != ZqVersionMgr::Outcome::Running;
    }
    std::size_t requestsFor(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server->requests()) n += r.path == path;
        return n;
    }
};

TEST_F(VersionCheck, TheCacheKeyKeepsItsPattern) {
    // Year, minute, day, 12-hour clock, minute, second.
    EXPECT_EQ(mgr->randomKey, "20260704030709");
}

TEST_F(VersionCheck, AFirstRunFetchesEveryEntryOfFlagZero) {
    LogCapture log;
    mgr->CheckResVersion();
    ASSERT_TRUE(run());
    ASSERT_EQ(mgr->outcome(), ZqVersionMgr::Outcome::Done);
    // The package's lists are copied to the update folder for the next check.
    EXPECT_EQ(test_support::readText(updated("filelist.txt")), "2#Lua/#Config/");
    EXPECT_TRUE(fs::is_regular_file(updated("Lua/md5.txt")));
    EXPECT_TRUE(mgr->dicLocalCompareFileInfo.empty());
    EXPECT_EQ(mgr->written(),
              (std::vector<std::string>{"Config/sub dir/a b.txt", "Config/table.bin", "Lua/case.lua",
                                        "Lua/main.lua", "Lua/old.lua", "Lua/same.lua"}));
    EXPECT_EQ(test_support::readText(updated("Lua/main.lua")), "print('main, new')\n");
    EXPECT_EQ(test_support::readText(updated("Config/sub dir/a b.txt")), "a name to escape\n");
    // Flag 1 is never fetched; the climbing name and the short entry are reported and skipped.
    EXPECT_FALSE(fs::exists(updated("Lua/flagged.lua")));
    EXPECT_EQ(requestsFor("/perfile/Lua/flagged.lua"), 0u);
    EXPECT_FALSE(fs::exists(dir / "persistent" / "evil.txt"));
    EXPECT_EQ(requestsFor("/perfile/evil.txt"), 0u);
    EXPECT_TRUE(log.contains("md5 file error: " + server->url("/perfile/Config/md5.txt")));
    // Bodies never reach the log.
    EXPECT_FALSE(log.contains("print('main, new')"));
    // Every request carries the cache key.
    for (const auto& r : server->requests())
        EXPECT_EQ(r.query, (std::vector<std::pair<std::string, std::string>>{{"v", mgr->randomKey}}))
            << r.path;
}

TEST_F(VersionCheck, ALaterRunComparesTheMd5TextsCaseIncluded) {
    mgr->CheckResVersion();
    ASSERT_TRUE(run());
    // The files written by the first run; the lists stay the package's.
    for (const char* key : {"Lua/main.lua", "Lua/same.lua", "Lua/case.lua", "Lua/old.lua"})
        fs::remove(updated(key));
    newChecker("/perfile/");
    mgr->CheckResVersion();
    ASSERT_TRUE(run());
    ASSERT_EQ(mgr->outcome(), ZqVersionMgr::Outcome::Done);
    EXPECT_EQ(mgr->dicLocalCompareFileInfo.size(), 3u);
    // Equal MD5: not fetched. Upper-case MD5 of the same bytes: fetched, as is another MD5 and a new file.
    EXPECT_FALSE(fs::exists(updated("Lua/same.lua")));
    EXPECT_TRUE(fs::exists(updated("Lua/case.lua")));
    EXPECT_TRUE(fs::exists(updated("Lua/old.lua")));
    EXPECT_TRUE(fs::exists(updated("Lua/main.lua")));
    EXPECT_FALSE(mgr->dicNeedDownloadFileInfo.count("Lua/same.lua"));
    EXPECT_FALSE(mgr->dicNeedDownloadFileInfo.count("Lua/flagged.lua"));
}

TEST_F(VersionCheck, AMissingFileGivesUpAfterFiveTriesAndWritesNothing) {
    newChecker("/perfile_missing/");
    mgr->CheckResVersion();
    ASSERT_TRUE(run(60));
    EXPECT_EQ(mgr->outcome(), ZqVersionMgr::Outcome::GaveUp);
    EXPECT_EQ(requestsFor("/perfile_missing/Lua/gone.lua"), 5u);
    EXPECT_EQ(mgr->dicDownloadStruct.at(server->url("/perfile_missing/Lua/gone.lua")).state,
              DownloadState::GIVINGUP);
    EXPECT_TRUE(mgr->written().empty());
    EXPECT_FALSE(fs::exists(updated("Lua/main.lua")));
}

TEST_F(VersionCheck, AnAddressThePolicyRefusesStartsNothing) {
    ZqUpdateMgrNew::SetSettings({});
    mgr->CheckResVersion();
    EXPECT_EQ(mgr->outcome(), ZqVersionMgr::Outcome::Refused);
    EXPECT_EQ(server->requestCount(), 0u);
}

} // namespace
} // namespace zq
