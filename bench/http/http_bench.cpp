// 100 concurrent downloads of 64 KiB each from the local content server:
// the client's HttpClient, stepped by engine frames run back to back, against
// the curl command-line tool fetching the same 100 addresses in parallel
// (curl --parallel, one process), paired in one loop. Both start fresh each
// round (new connections; curl's includes its process start). The figure is
// the ratio of the wall times (no goal: shown for scale).
#include "bench/common/paired.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "tools/content_server/content_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kDownloads = 100;

zq::tools::ContentServer* gServer = nullptr;

std::vector<std::string> urls() {
    std::vector<std::string> out;
    char name[32];
    for (int i = 0; i < kDownloads; ++i) {
        std::snprintf(name, sizeof name, "/bench/%03d.bin", i);
        out.push_back(gServer->url(name));
    }
    return out;
}

bool runCurl(std::vector<char*>& argv) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both sides start fresh every iteration: a new HttpClient (no connection
// kept from the last round, as a new curl process has none), paired with
// one curl run in the same loop.
void BM_HttpClientOverCurl(benchmark::State& state) {
    zq::Engine engine;
    const auto list = urls();
    std::vector<std::string> args = {
        "curl", "--silent", "--no-progress-meter", "--fail", "--parallel", "--parallel-max", "100"};
    for (const auto& u : list) {
        args.push_back("--output");
        args.push_back("/dev/null");
        args.push_back(u);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string error;
    std::uint64_t bytes = 0;
    zq::bench::runPaired(
        state, 1,
        [&] {
            zq::HttpClient client(engine);
            std::vector<std::shared_ptr<zq::HttpOperation>> ops;
            for (const auto& u : list) ops.push_back(client.send(zq::HttpRequest::Get(u, client.settings())));
            std::size_t done = 0;
            while (done < ops.size()) {
                engine.step(1.0 / 60);
                done = 0;
                for (auto& op : ops) done += op->isDone();
            }
            for (auto& op : ops) {
                if (!op->request()->isSuccess()) error = op->request()->error();
                bytes += op->request()->downloadedBytes();
            }
        },
        [&] {
            if (!runCurl(argv)) error = "curl failed";
        });
    if (!error.empty()) state.SkipWithError(error.c_str());
    state.counters["bytes_per_round"] =
        static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_HttpClientOverCurl)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    zq::tools::ContentServer server(ZQ_HTTP_TEST_CONTENT);
    server.start("127.0.0.1", 0, 128);
    gServer = &server;
    return zq::bench::pairedMain(argc, argv);
}
