// What a catalog from the network may make the content system read, and
// what a full disk leaves behind.
#include "platform/content/bundle_cache.h"
#include "platform/content/catalog.h"
#include "platform/content/content_hash.h"
#include "platform/content/content_system.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/testing/tmpfs_mount.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace zq::content {
namespace {

namespace fs = std::filesystem;
using test_support::readText;
using test_support::TempDir;
using test_support::writeText;

// The build defines the macro as a folder whose v1 and v2 subfolders hold two versions of the same
// content.
const std::string kFixture = ZQ_CONTENT_FIXTURE;
const std::string kCdn = "http://cdn.test/content";

// A CDN over a folder at kCdn; every address asked for is recorded.
class FolderFetcher : public ContentFetcher {
public:
    explicit FolderFetcher(fs::path root) : root_(std::move(root)) {}
    // Claims any http address, not just those of the CDN. A request to a foreign host therefore
    // lands in the list of asked addresses instead of passing unseen.
    bool handles(const std::string& url) const override { return url.rfind("http://", 0) == 0; }
    std::shared_ptr<FetchJob> fetch(const std::string& url) override {
        // Recorded before the address is judged, so that refused requests show up too.
        asked.push_back(url);
        auto job = std::make_shared<FetchJob>();
        job->url = url;
        job->done = true;
        const fs::path file = root_ / url.substr(std::min(url.size(), kCdn.size() + 1));
        // Cutting by length alone does not prove that the prefix matched, so it is compared here;
        // a foreign address gets a 404 whatever its tail happens to name.
        if (url.rfind(kCdn + "/", 0) != 0 || !fs::is_regular_file(file)) {
            job->error = "HTTP/1.1 404 Not Found";
            return job;
        }
        job->bytes = readText(file);
        job->received = job->total = job->bytes.size();
        job->ok = true;
        return job;
    }
    // Jobs are finished when fetch returns, which leaves nothing to advance.
    void poll() override {}
    std::vector<std::string> asked;

private:
    fs::path root_;
};

// The package's catalog is published at the CDN, whose newer catalog names
// its remote bundles wherever the test says.
struct NetworkCatalog {
    // Members are destroyed from last to first, so the content system goes before the engine that
    // drives it and before the folder it reads from. Keep the directory first, since the paths
    // below are built from it.
    TempDir dir{"confined"};
    fs::path pkg = dir / "package", cdn = dir / "cdn", outside = dir / "outside", cache = dir / "persistent";
    Engine engine;
    std::unique_ptr<ContentSystem> cs;
    // Does not own the fetcher; it is for reading the asked addresses while the content system
    // holds it.
    FolderFetcher* fetcher = nullptr;

    // remoteLoadPath: "@" stands for the outside folder. edit: changes the
    // CDN's catalog before its hash is written.
    explicit NetworkCatalog(std::string remoteLoadPath, const std::function<void(nlohmann::json&)>& edit = {}) {
        if (auto at = remoteLoadPath.find('@'); at != std::string::npos)
            remoteLoadPath.replace(at, 1, outside.string());
        tools::PackOptions v1;
        v1.remoteLoadPath = kCdn;
        v1.remoteCatalog = kCdn + "/catalog.json";
        tools::ContentPacker::pack(kFixture + "/v1", pkg.string(), v1);
        // Copies the first options, so both versions look for the catalog at the same address and
        // differ only in where the remote bundles are said to lie.
        tools::PackOptions v2 = v1;
        v2.remoteLoadPath = remoteLoadPath;
        tools::ContentPacker::pack(kFixture + "/v2", cdn.string(), v2);
        // The same bundles lie in a folder of the device the catalog has no business in.
        tools::ContentPacker::pack(kFixture + "/v2", outside.string(), v2);
        if (edit) {
            auto j = nlohmann::json::parse(readText(cdn / "catalog.json"));
            edit(j);
            const std::string text = j.dump();
            writeText(cdn / "catalog.json", text);
            // The hash is made again from the edited text. With the old one left in place, an
            // update could turn on a mismatch instead of on the edit under test.
            writeText(cdn / "catalog.hash", contentHash(text));
        }
        cs = std::make_unique<ContentSystem>(ContentSettings{pkg.string(), cache.string(), {}});
        auto f = std::make_shared<FolderFetcher>(cdn);
        fetcher = f.get();
        cs->setRemoteFetcher(f);
        // Set before initialisation; it is the address the bundle locations of a fetched catalog
        // are held against.
        cs->contentAddress = kCdn;
        drive(cs->initialize());
    }
    void drive(const std::shared_ptr<ContentOperation>& op) {
        // The bound of 100 steps turns an operation that never ends into a failed check instead of
        // a hang.
        for (int i = 0; i < 100 && !op->isDone(); ++i) engine.step(1.0 / 60);
        ASSERT_TRUE(op->isDone());
    }
    std::shared_ptr<ContentOperation> update() {
        auto op = cs->updateCatalogs();
        drive(op);
        return op;
    }
};

// Looks at error lines only; the same text logged at another level does not count.
std::size_t linesWith(const LogCapture& log, const std::string& text) {
    const auto errors = log.texts(LogLevel::Error);
    return static_cast<std::size_t>(std::count_if(
        errors.begin(), errors.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(ContentConfinement, ACatalogFromTheNetworkNamesNoLocalFilesAndNothingOutsideTheContentAddress) {
    // The last row is the control: a content system that refused every remote bundle would pass
    // the other four and fail here.
    const struct {
        const char* what;
        std::string remoteLoadPath; // "@" is the outside folder
        bool allowed;
    } cases[] = {
        {"a file address", "file://@", false},
        {"a plain path", "@", false},
        {"another host", "http://elsewhere.test/content", false},
        {"a climb out of the content address", kCdn + "/../../other", false},
        {"the content address", kCdn, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkCatalog net(c.remoteLoadPath);
        // Capturing starts after the constructor has initialised the system, so only lines from
        // the update and the download are counted.
        LogCapture log;
        // The update succeeds in the refused cases as well: the newer catalog is taken, and the
        // refusal falls on the bundle address it names.
        ASSERT_EQ(net.update()->status(), OperationStatus::Succeeded);
        EXPECT_EQ(net.cs->catalog("main")->version, "2");
        auto dl = net.cs->downloadDependencies("B");
        net.drive(dl);
        EXPECT_EQ(dl->status() == OperationStatus::Succeeded, c.allowed) << dl->error();
        // Looks the bundle up under the hash of the new catalog, so a success means that very
        // version arrived in the cache.
        const bool cached = net.cs->bundleCache().has("character", net.cs->catalog("main")->bundle("character")->hash);
        EXPECT_EQ(cached, c.allowed);
        // A refusal is logged exactly once, even though both the update and the download meet the
        // same catalog.
        EXPECT_EQ(linesWith(log, "from the network names"), c.allowed ? 0u : 1u);
        // A request to the other host would be caught here, as the fetcher notes an address before
        // it answers.
        for (const auto& url : net.fetcher->asked) EXPECT_EQ(url.rfind(kCdn + "/", 0), 0u) << url;
    }
}

TEST(ContentConfinement, ABundleNameThatClimbsIsRefusedBeforeAnythingIsAsked) {
    // The bundle is renamed in the entries too. Otherwise they would name a bundle that no longer
    // exists, and the catalog could be refused for that reason instead.
    NetworkCatalog net(kCdn, [](nlohmann::json& j) {
        for (auto& b : j["bundles"])
            if (b["name"] == "character") b["name"] = "../../../R_CLIMB/scenery";
        for (auto& e : j["entries"])
            if (e["bundle"] == "character") e["bundle"] = "../../../R_CLIMB/scenery";
    });
    // The location hook of the client appends bundle names to the content address.
    net.cs->locationTransform = [](const ResourceLocation& l) {
        return l.isBundle ? kCdn + "/" + l.primaryKey : l.internalId;
    };
    auto update = net.update();
    EXPECT_EQ(update->status(), OperationStatus::Failed);
    EXPECT_NE(update->error().find("bundle name outside its folder"), std::string::npos) << update->error();
    // A refused update leaves the catalog already in use untouched.
    EXPECT_EQ(net.cs->catalog("main")->version, "1");
    // The marker in the name would show up in any address built from it.
    for (const auto& url : net.fetcher->asked) EXPECT_EQ(url.find("R_CLIMB"), std::string::npos) << url;
}

TEST(Catalog, BundleNamesAndFilesPassTheRelativePathCheck) {
    // One bundle and no entries: whether the text parses depends on the name and the file alone.
    auto catalog = [](const std::string& name, const std::string& file) {
        nlohmann::json j = {{"format", "zq-catalog 1"},
                            {"id", "m"},
                            {"bundles", {{{"name", name}, {"file", file}, {"size", 1}, {"hash", "h"}}}},
                            {"entries", nlohmann::json::array()}};
        return j.dump();
    };
    for (const char* name : {"scenery", "ui_2", "maps-1.0", "Group/sub"})
        EXPECT_NO_THROW(Catalog::parse(catalog(name, "x.bundle"))) << name;
    // These cover climbing, a leading slash, a backslash, a colon, percent escapes, query and
    // fragment marks, empty segments and a control character. Each one is tried as the name and
    // then as the file, with the other field kept valid.
    for (const char* bad : {"../../../R_CLIMB/scenery", "/scenery", "a\\b", "a:b", "%2e%2e/x", "a?b", "a#b",
                            "a//b", "a/", "a\nb", ".."}) {
        EXPECT_THROW(Catalog::parse(catalog(bad, "x.bundle")), CatalogError) << "name " << bad;
        EXPECT_THROW(Catalog::parse(catalog("x", bad)), CatalogError) << "file " << bad;
    }
}

// A bundle larger than the disk has room for: the write fails and leaves no
// temporary behind. On a small tmpfs where the test may mount one; else the
// temporary's name leads to /dev/full, which fails every write with ENOSPC.
TEST(BundleCache, AFullDiskLeavesNoTemporary) {
    TempDir dir("full");
    const fs::path folder = dir / "bundles";
    // The disk has 64 KiB and the bundle below 256 KiB, so the write must run out of room partway.
    auto mount = test_support::TmpfsMount::tryMount(folder, 64 << 10);
    BundleCache cache(folder.string());
    const std::string hash = contentHash("big");
    if (!mount) {
        fs::create_directories(folder);
        // The link has to sit at exactly the path the cache uses for its temporary: the final path
        // with ".tmp" added. If that naming changes, this branch has to follow.
        fs::create_symlink("/dev/full", cache.pathOf("big", hash) + ".tmp");
    }
    const std::string bytes(256 << 10, 'b');
    EXPECT_FALSE(cache.write("big", hash, bytes));
    EXPECT_FALSE(cache.has("big", hash));
    // The folder must be entirely empty, which rules out a partial bundle as well as the
    // temporary.
    for (auto& e : fs::directory_iterator(folder)) ADD_FAILURE() << "left behind: " << e.path();
    // Room again: the same write succeeds.
    EXPECT_TRUE(cache.write("small", contentHash("small"), std::string(1000, 's')));
}

}  // namespace
}  // namespace zq::content
