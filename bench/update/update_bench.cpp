// The content update's two heavy parts beside a tool doing the same work:
//
//  - a cold update of 200 remote bundles of 64 KiB from the local content
//    server: the start-up controller's group download (DownloadDependenciesNew,
//    batches of 25, over the content system's HTTP fetcher, frames back to
//    back) into an empty cache, against the curl command-line tool fetching
//    the same 200 files with --parallel (at most 25 at once, one process);
//  - unpacking a 20 MiB Lua.zip made by python3's zipfile: ArchiveUnpacker
//    (worker thread, staging folder swapped in) against python3's zipfile
//    extracting the same archive (a subprocess, timed whole).
//
// Each pair runs side by side in one loop; the figure is the ratio of the
// wall times (ours / the tool's; lower is better).
#include "bench/common/paired.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/main_thread.h"
#include "platform/content/content_system.h"
#include "platform/content/http_fetcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/http_client.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/hotupdate/archive_unpacker.h"
#include "resources/update/zq_update_mgr_new.h"
#include "tools/content_server/content_server.h"
#include "tools/contentpack/content_packer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kBundles = 200;
constexpr int kBatch = 25;

fs::path gRoot;
zq::tools::ContentServer* gServer = nullptr;
std::vector<std::string> gBundleUrls;

bool runTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 200 top folders of one 64 KiB asset each: 200 remote bundles.
void packBundles() {
    const fs::path src = gRoot / "src";
    std::mt19937 rng(7);
    std::string keysJson;
    for (int i = 0; i < kBundles; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "B%03d", i);
        fs::create_directories(src / name);
        std::string bytes(64 * 1024 - 64, '\0');
        for (auto& c : bytes) c = static_cast<char>(rng());
        std::ofstream(src / name / "x.bytes", std::ios::binary) << bytes;
        keysJson += std::string(keysJson.empty() ? "" : ", ") + "\"" + name + "\": {\"remote\": true}";
    }
    std::ofstream(src / "pack.json") << "{\"id\": \"main\", \"bundles\": {" << keysJson << "}}";
    zq::tools::PackOptions o;
    o.remoteLoadPath = gServer->url("/packed");
    zq::tools::ContentPacker::pack(src.string(), (gRoot / "packed").string(), o);
    for (int i = 0; i < kBundles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/packed/b%03d.bundle", i);
        gBundleUrls.push_back(gServer->url(name));
    }
}

void BM_ColdUpdateOf200BundlesVsCurl(benchmark::State& state) {
    zq::Engine engine;
    zq::MainThread::bindCurrent();
    zq::HttpClient http(engine);
    zq::GameObject& object = zq::GameObject::create("update");
    auto& controller = object.addComponent<zq::ZqUpdateMgrNew>();
    engine.step(1.0 / 60);
    controller.stopAllRoutines(); // only the group download runs here
    zq::AddressableAssetManager::MeanwhileDownloadCount = kBatch;
    std::vector<std::string> keys;
    for (int i = 0; i < kBundles; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "B%03d/x", i);
        keys.push_back(key);
    }
    std::vector<std::string> curl = {"curl",       "--silent",       "--fail",
                                     "--parallel", "--parallel-max", std::to_string(kBatch)};
    for (const auto& u : gBundleUrls) {
        curl.push_back("--output");
        curl.push_back("/dev/null");
        curl.push_back(u);
    }
    int run = 0;
    bool failed = false;
    zq::bench::runPaired(
        state, 1,
        [&] {
            const fs::path cache = gRoot / ("cache" + std::to_string(run++));
            {
                zq::content::ContentSystem cs(
                    zq::content::ContentSettings{(gRoot / "packed").string(), cache.string(), {}});
                cs.setRemoteFetcher(std::make_shared<zq::content::HttpFetcher>(http));
                auto init = cs.initialize();
                init->driveToEnd();
                cs.release(init);
                zq::ZqUpdateMgrNew::DownloadList = keys;
                zq::ZqUpdateMgrNew::UpdateTotalDownloadSize();
                if (zq::ZqUpdateMgrNew::TotalSize < kBundles * 60000) failed = true;
                bool done = false;
                auto wrap = [](zq::Routine r, bool* d) -> zq::Routine {
                    co_await std::move(r);
                    *d = true;
                };
                controller.startRoutine(wrap(controller.DownloadDependenciesNew(false, false), &done));
                while (!done) engine.step(1.0 / 60);
                zq::ZqUpdateMgrNew::UpdateTotalDownloadSize();
                if (zq::ZqUpdateMgrNew::TotalSize != 0) failed = true;
            }
            std::error_code ec;
            fs::remove_all(cache, ec);
        },
        [&] {
            if (!runTool(curl)) failed = true;
        });
    if (failed) state.SkipWithError("a download failed");
    zq::destroyImmediate(object);
}

void BM_Unzip20MiBLuaZipVsPython(benchmark::State& state) {
    zq::MainThread::bindCurrent();
    const fs::path zip = gRoot / "Lua.zip";
    std::ifstream in(zip, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    zq::ArchiveUnpacker unpacker([](float, const std::string&) {});
    const fs::path ours = gRoot / "ours";
    const fs::path theirs = gRoot / "theirs";
    fs::create_directories(ours);
    bool failed = false;
    zq::bench::runPaired(
        state, 1,
        [&] {
            zq::UnzipJob job;
            job.persistentRoot = ours;
            job.zipFileName = "Lua.zip";
            unpacker.start(job, bytes);
            std::optional<zq::UnzipResult> r;
            while (!(r = unpacker.poll())) unpacker.frameStep();
            while (unpacker.queuedActions() > 0) unpacker.frameStep();
            if (!r->ok) failed = true;
        },
        [&] {
            std::error_code ec;
            fs::remove_all(theirs, ec);
            if (!runTool({"python3", "-c",
                          "import sys, zipfile\nzipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])",
                          zip.string(), theirs.string()}))
                failed = true;
        });
    if (failed) state.SkipWithError("an unzip failed");
}

BENCHMARK(BM_ColdUpdateOf200BundlesVsCurl)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Unzip20MiBLuaZipVsPython)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    gRoot = fs::temp_directory_path() / ("zq_update_bench." + std::to_string(::getpid()));
    fs::create_directories(gRoot);
    zq::tools::ContentServer server(gRoot.string());
    server.start("127.0.0.1", 0, 64);
    gServer = &server;
    packBundles();
    // Scripts-like text in 1000 files, deflated by python3's zipfile to about 20 MiB.
    if (!runTool(
            {"python3", "-c",
             "import random, sys, zipfile\n"
             "r = random.Random(5)\n"
             "words = ['local', 'function', 'end', 'return', 'if', 'then', 'self', 'print', 'value', '=']\n"
             "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
             "  for i in range(1000):\n"
             "    z.writestr('game/part%03d/m%04d.lua' % (i % 50, i), ' '.join(r.choice(words) + "
             "str(r.randrange(10**6)) for _ in range(5000))[:52428])\n",
             (gRoot / "Lua.zip").string()})) {
        std::fprintf(stderr, "update bench: python3 could not write Lua.zip\n");
        return 1;
    }
    std::printf("update bench: %d bundles of 64 KiB in batches of %d; Lua.zip of %.1f MiB\n", kBundles,
                kBatch, static_cast<double>(fs::file_size(gRoot / "Lua.zip")) / (1 << 20));
    zq::bench::PairedReporter reporter;
    const int rc = zq::bench::runWithDefaults(argc, argv, reporter, {"--benchmark_repetitions=3"});
    server.stop();
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return rc;
}
