// 100 concurrent downloads of 64 KiB each from the local content server:
// the client's HttpClient, stepped by engine frames run back to back, against
// the curl command-line tool fetching the same 100 addresses in parallel
// (curl --parallel, one process). The figure is the ratio of the wall times.
#include "bench/common/paired.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "tools/content_server/content_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

void BM_HttpClient(benchmark::State& state) {
    zq::Engine engine;
    zq::HttpClient client(engine);
    const auto list = urls();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<zq::HttpOperation>> ops;
        for (const auto& u : list) ops.push_back(client.send(zq::HttpRequest::Get(u, client.settings())));
        std::size_t done = 0;
        while (done < ops.size()) {
            engine.step(1.0 / 60);
            done = 0;
            for (auto& op : ops) done += op->isDone();
        }
        for (auto& op : ops) {
            if (!op->request()->isSuccess()) {
                state.SkipWithError(op->request()->error().c_str());
                return;
            }
            bytes += op->request()->downloadedBytes();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDownloads), benchmark::Counter::kIsRate);
}

void BM_CurlTool(benchmark::State& state) {
    std::vector<std::string> args = {
        "curl", "--silent", "--no-progress-meter", "--fail", "--parallel", "--parallel-max", "100"};
    for (const auto& u : urls()) {
        args.push_back("--output");
        args.push_back("/dev/null");
        args.push_back(u);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start curl");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDownloads * 65536);
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDownloads), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_HttpClient)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlTool)->UseRealTime()->Unit(benchmark::kMillisecond);

// The usual table, then the client's wall time over curl's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // The median of the repetitions when there are several, else the run itself.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Iteration && !times_.contains(r.run_name.function_name))
                times_[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (median) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto a = times_.find("BM_HttpClient"), b = times_.find("BM_CurlTool");
        if (a == times_.end() || b == times_.end() || b->second <= 0) return;
        std::printf("\n%d downloads of 64 KiB: HttpClient %.2f ms, curl --parallel %.2f ms; "
                    "time ratio HttpClient / curl = %.3f (lower is better)\n",
                    kDownloads, a->second, b->second, a->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    zq::tools::ContentServer server(ZQ_HTTP_TEST_CONTENT);
    server.start("127.0.0.1", 0, 128);
    gServer = &server;
    RatioReporter reporter;
    return zq::bench::runWithDefaults(argc, argv, reporter, {"--benchmark_min_time=0.5"});
}
