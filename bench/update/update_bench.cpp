// The content update's two heavy parts beside a tool doing the same work:
//
//  - a cold update of 200 remote bundles of 64 KiB from the local content
//    server: the start-up controller's group download (DownloadDependenciesNew,
//    batches of 25, over the content system's HTTP fetcher, frames back to
//    back) into an empty cache, against the curl command-line tool fetching
//    the same 200 files with --parallel (at most 25 at once, one process) and
//    writing each to a file of its own (goal 1.2);
//  - unpacking a 20 MiB Lua.zip made by python3's zipfile: ArchiveUnpacker
//    (worker thread, staging folder swapped in) against python3's zipfile
//    extracting the same archive (a subprocess of the interpreter itself,
//    timed whole; no goal).
//
// Each pair runs side by side in one loop; removing what the last round
// wrote is done before a round, outside its time. The figure is the ratio
// of the wall times (ours / the tool's; lower is better).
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

#include <algorithm>
#include <chrono>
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
#include <time.h>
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
// The interpreter itself: a version manager's shim in front of it on PATH
// would add its own start-up to every run.
std::string gPython = "/usr/bin/python3";

void findPython() {
    FILE* p = ::popen("python3 -c 'import sys; print(sys.executable)' 2>/dev/null", "r");
    if (!p) return;
    char line[4096] = {};
    if (std::fgets(line, sizeof line, p)) {
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        std::error_code ec;
        if (!path.empty() && fs::is_regular_file(path, ec)) gPython = path;
    }
    ::pclose(p);
}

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
    const fs::path cache = gRoot / "cache";
    const fs::path fetched = gRoot / "fetched";
    std::vector<std::string> curl = {"curl",       "--silent",       "--no-progress-meter", "--fail",
                                     "--parallel", "--parallel-max", std::to_string(kBatch)};
    for (std::size_t i = 0; i < gBundleUrls.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "b%03zu.bundle", i);
        curl.push_back("--output");
        curl.push_back((fetched / name).string());
        curl.push_back(gBundleUrls[i]);
    }
    bool failed = false;
    // The main thread's processor time in its longest frame (what a player
    // would see stall, without the waits of a busy machine) and over a round.
    double longestFrameMs = 0;
    double mainCpuMs = 0;
    int rounds = 0;
    auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    zq::bench::runPairedPrepared(
        state, 1,
        [&] {
            const double cpu0 = threadCpuMs();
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
                while (!done) {
                    const double t0 = threadCpuMs();
                    engine.step(1.0 / 60);
                    longestFrameMs = std::max(longestFrameMs, threadCpuMs() - t0);
                }
                zq::ZqUpdateMgrNew::UpdateTotalDownloadSize();
                if (zq::ZqUpdateMgrNew::TotalSize != 0) failed = true;
            }
            mainCpuMs += threadCpuMs() - cpu0;
            ++rounds;
        },
        [&] {
            if (!runTool(curl)) failed = true;
        },
        [&] {
            std::error_code ec;
            fs::remove_all(cache, ec);
        },
        [&] {
            std::error_code ec;
            fs::remove_all(fetched, ec);
            fs::create_directories(fetched, ec);
        });
    if (failed) state.SkipWithError("a download failed");
    zq::bench::goalAtMost(state, 1.2);
    state.counters["longest_frame_cpu_ms"] = longestFrameMs;
    state.counters["main_thread_cpu_ms"] = rounds ? mainCpuMs / rounds : 0;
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
    zq::bench::runPairedPrepared(
        state, 1,
        [&] {
            zq::UnzipJob job;
            job.persistentRoot = ours;
            job.zipFileName = "Lua.zip";
            unpacker.start(job, bytes);
            // Done with the result; actions the frames had no turn for yet run
            // during the next unzip, as in the game (waiting for them here
            // would wait for ever: no frame step runs them once it has ended).
            std::optional<zq::UnzipResult> r;
            while (!(r = unpacker.poll())) unpacker.frameStep();
            if (!r->ok) failed = true;
        },
        [&] {
            if (!runTool({gPython, "-c",
                          "import sys, zipfile\nzipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])",
                          zip.string(), theirs.string()}))
                failed = true;
        },
        [] {},
        [&] {
            std::error_code ec;
            fs::remove_all(theirs, ec);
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
    findPython();
    std::printf("update bench: unzip baseline runs %s\n", gPython.c_str());
    // Scripts-like text in 1000 files, deflated by python3's zipfile to about 20 MiB.
    if (!runTool(
            {gPython, "-c",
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
    const int rc = zq::bench::runWithDefaults(argc, argv, reporter);
    server.stop();
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return rc;
}
