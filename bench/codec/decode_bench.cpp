// Decode of game-server frames against plain zlib inflation of the same
// payloads. The figure is the ratio of the two times: unscrambling, bounded
// buffering and the UTF-8 check must cost little beside inflating.
#include "core/net/byte_stream.h"
#include "core/net/zq_frame_format.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSeed = 0x1A2B;

// JSON of the kind the server sends: records with names and numbers.
std::string messageText(std::size_t size) {
    std::mt19937 rng(static_cast<unsigned>(size));
    std::string t = "{\"cmd\":\"bag_list\",\"items\":[";
    while (t.size() < size) {
        t += "{\"id\":" + std::to_string(rng() % 100000) + ",\"count\":" + std::to_string(rng() % 1000) +
             ",\"name\":\"item_" + std::to_string(rng() % 5000) + "\",\"bound\":" + (rng() % 2 ? "true" : "false") +
             "},";
    }
    t.resize(size - 2);
    t += "]}";
    return t;
}

struct Payload {
    std::string text;
    std::vector<std::uint8_t> zlib;  // the compressed text
    std::vector<std::uint8_t> frame; // eight-digit header + scrambled zlib
};

const Payload& payload(std::size_t size) {
    static std::map<std::size_t, Payload> cache;
    auto it = cache.find(size);
    if (it != cache.end())
        return it->second;
    Payload p;
    p.text = messageText(size);
    uLongf n = compressBound(static_cast<uLong>(p.text.size()));
    p.zlib.resize(n);
    compress2(p.zlib.data(), &n, reinterpret_cast<const Bytef*>(p.text.data()), static_cast<uLong>(p.text.size()),
              Z_DEFAULT_COMPRESSION);
    p.zlib.resize(n);
    char header[9];
    std::snprintf(header, sizeof header, "%08lX", static_cast<unsigned long>(n));
    p.frame.assign(header, header + 8);
    p.frame.insert(p.frame.end(), p.zlib.begin(), p.zlib.end());
    zq::XOrCodeing(zq::frameSeed(static_cast<std::uint32_t>(n), kSeed), std::span(p.frame).subspan(8),
                   static_cast<std::int32_t>(n));
    return cache.emplace(size, std::move(p)).first->second;
}

void BM_Decode(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    zq::FrameForm form;
    form.TcpMsgLen = 8;
    form.Seed = kSeed;
    for (auto _ : state) {
        zq::SpanReader reader(p.frame);
        std::string text = zq::Decode(reader, form);
        benchmark::DoNotOptimize(text.data());
        if (text.size() != p.text.size())
            state.SkipWithError("decoded text has the wrong size");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.text.size()));
    state.counters["frame_bytes"] = static_cast<double>(p.frame.size());
}

void BM_PlainInflate(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string out(p.text.size(), '\0');
        uLongf n = static_cast<uLongf>(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, p.zlib.data(), static_cast<uLong>(p.zlib.size())) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.text.size()));
}

// The unscrambling alone, for reading the ratio: its cost is per payload byte
// and cannot be spread (each step needs the one before).
void BM_Unscramble(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> buf(p.frame.begin() + 8, p.frame.end());
    for (auto _ : state) {
        zq::XOrCodeing(kSeed, buf, static_cast<std::int32_t>(buf.size()));
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.text.size()));
}

BENCHMARK(BM_Decode)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_PlainInflate)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_Unscramble)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);

// Prints the usual table, then Decode time / plain inflation time per size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const std::string name = r.benchmark_name();
            const auto slash = name.find('/');
            times_[name.substr(slash + 1)][name.substr(0, slash)] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nDecode / plain zlib inflation (time ratio, lower is better):\n");
        for (const auto& [size, byName] : times_) {
            const auto d = byName.find("BM_Decode"), z = byName.find("BM_PlainInflate"), x = byName.find("BM_Unscramble");
            if (d == byName.end() || z == byName.end() || z->second <= 0)
                continue;
            std::printf("  %8s text bytes: %.3f", size.c_str(), d->second / z->second);
            if (x != byName.end())
                std::printf("  (unscrambling alone: %.3f of inflation)", x->second / z->second);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
