/*
 * Runs a content system against a real HTTP server in the same process, from catalog update to
 * bundle download and asset load. Served packs two versions of the fixture, one as the installed
 * package and one behind the server, and each test starts on the first and updates to the second.
 * Operations advance only while the engine is stepped, which runUntilDone does. Server rules set
 * for one path then slow, cut or refuse the bundle.
 */
#include "platform/content/content_system.h"
#include "platform/content/http_fetcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/net/http_client.h"
#include "platform/testing/temp_dir.h"
#include "tools/content_server/content_server.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace zq::content {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using Clock = std::chrono::steady_clock;

const std::string kFixture = ZQ_CONTENT_FIXTURE;

// The packaged first version on disk; the second on the local CDN, reached over HTTP.
struct Served {
    // Must stay the first member: the paths below are built from it in declaration order, and
    // destruction in reverse order ends the server before its directory.
    TempDir dir{"content_http"};
    fs::path pkg = dir / "package";
    fs::path cdn = dir / "cdn";
    fs::path cache = dir / "persistent";
    std::unique_ptr<tools::ContentServer> server;
    Served() {
        fs::create_directories(cdn);
        server = std::make_unique<tools::ContentServer>(cdn.string());
        server->start();
        tools::PackOptions opts;
        opts.remoteLoadPath = server->url("/");
        // Drops the trailing slash that url("/") was asked for.
        opts.remoteLoadPath.pop_back();
        opts.remoteCatalog = server->url("/catalog.json");
        // Both versions are packed with the same options, so the installed first version already
        // names the remote catalog through which the second is found.
        tools::ContentPacker::pack(kFixture + "/v1", pkg.string(), opts);
        tools::ContentPacker::pack(kFixture + "/v2", cdn.string(), opts);
    }
};

// Steps the engine until the operation ends, for at most 30 seconds of real time. Each step
// advances engine time by 1/60 s but sleeps only 2 ms, leaving the server time to answer. When a
// list is given, the byte count is sampled after each step.
template <class Op>
void runUntilDone(Engine& e, const std::shared_ptr<Op>& op, std::vector<std::int64_t>* progress = nullptr) {
    auto end = Clock::now() + std::chrono::seconds(30);
    while (!op->isDone() && Clock::now() < end) {
        e.step(1.0 / 60);
        // Decided at compile time, so operations without a byte count can use the same helper.
        if constexpr (requires { op->downloadedBytes; })
            if (progress) progress->push_back(op->downloadedBytes);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(op->isDone());
}

TEST(HttpFetcher, UpdatesFromTheCdnDownloadsWithRisingProgressAndLoadsTheUpdate) {
    Served s;
    Engine engine;
    HttpClient client(engine);
    client.settings().timeoutSeconds = 30;
    // Declared after the client and the engine, so it is destroyed before them.
    ContentSystem cs({s.pkg.string(), s.cache.string(), {}});
    cs.setRemoteFetcher(std::make_shared<HttpFetcher>(client));
    runUntilDone(engine, cs.initialize());

    auto check = cs.checkForCatalogUpdates();
    runUntilDone(engine, check);
    ASSERT_EQ(check->status(), OperationStatus::Succeeded) << check->error();
    EXPECT_EQ(check->catalogs, std::vector<std::string>{"main"});
    auto update = cs.updateCatalogs(check->catalogs);
    runUntilDone(engine, update);
    ASSERT_EQ(update->status(), OperationStatus::Succeeded) << update->error();
    EXPECT_EQ(cs.catalog("main")->version, "2");

    // The remote bundle of the second version is missing: its size, exactly.
    const CatalogBundle* character = cs.catalog("main")->bundle("character");
    ASSERT_NE(character, nullptr);
    auto size = cs.getDownloadSize("B");
    // The answer is there without an engine step.
    ASSERT_TRUE(size->isDone());
    EXPECT_EQ(size->bytes, static_cast<std::int64_t>(character->size));
    // Both keys need the same bundle, which is counted once: the sum equals the size for "B"
    // alone.
    EXPECT_EQ(cs.getDownloadSize(std::vector<std::string>{"Character/hero", "B"})->bytes, size->bytes);

    // Throttled, so that the bytes arrive over several frames.
    s.server->setRule("/character.bundle",
                      tools::parsePathRule("bps=" + std::to_string(character->size * 4)).value());
    auto dl = cs.downloadDependencies("Character/hero");
    std::vector<std::int64_t> seen;
    runUntilDone(engine, dl, &seen);
    ASSERT_EQ(dl->status(), OperationStatus::Succeeded) << dl->error();
    EXPECT_EQ(dl->downloadedBytes, dl->totalBytes);
    EXPECT_EQ(dl->totalBytes, static_cast<std::int64_t>(character->size));
    // Equal neighbours pass, since several steps may go by without new bytes.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // At least one sample must lie strictly between: for 1000 bytes, 0, 250, 1000 passes and 0,
    // 1000 does not.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](auto b) { return b > 0 && b < dl->totalBytes; }))
        << "no partial progress was seen";
    // The bundle is now in the cache, so nothing is left to fetch.
    EXPECT_EQ(cs.getDownloadSize("Character/hero")->bytes, 0);

    auto hero = cs.loadAsset("Character/hero", AssetKind::ObjectTemplate);
    auto t = exactAs<ObjectTemplate>(hero->waitForCompletion());
    ASSERT_TRUE(t) << hero->error();
    EXPECT_EQ(t->root->transform().childCount(), 2u); // the second version's two bodies
    cs.release(hero);
}

TEST(HttpFetcher, AnAnswerShorterThanAnnouncedFailsAndCachesNothing) {
    Served s;
    Engine engine;
    HttpClient client(engine);
    client.settings().timeoutSeconds = 30;
    ContentSystem cs({s.pkg.string(), s.cache.string(), {}});
    cs.setRemoteFetcher(std::make_shared<HttpFetcher>(client));
    runUntilDone(engine, cs.initialize());
    // Called without a list of catalogs and without a check beforehand.
    runUntilDone(engine, cs.updateCatalogs());
    // The server announces the whole file and closes the connection half way.
    const auto full = cs.catalog("main")->bundle("character")->size;
    // With a size of 1000 the rule reads "drop=500".
    s.server->setRule("/character.bundle", tools::parsePathRule("drop=" + std::to_string(full / 2)).value());
    auto dl = cs.downloadDependencies("B");
    runUntilDone(engine, dl);
    EXPECT_EQ(dl->status(), OperationStatus::Failed);
    EXPECT_FALSE(dl->error().empty());
    // The half that arrived does not count: the whole size is still to be downloaded, and no file
    // stands under the bundle's hash.
    EXPECT_EQ(cs.getDownloadSize("B")->bytes, static_cast<std::int64_t>(full));
    EXPECT_FALSE(
        fs::exists(cs.bundleCache().pathOf("character", cs.catalog("main")->bundle("character")->hash)));

    // An unreachable host is an error too, not a hang.
    s.server->clearRules();
    s.server->setRule("/character.bundle", tools::parsePathRule("status=503").value());
    // A new operation for the same key sends a new request; the earlier failure is not simply
    // handed back.
    auto again = cs.downloadDependencies("B");
    runUntilDone(engine, again);
    EXPECT_EQ(again->status(), OperationStatus::Failed);
    EXPECT_NE(again->error().find("503"), std::string::npos) << again->error();
}

} // namespace
} // namespace zq::content
