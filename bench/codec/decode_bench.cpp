// Decoding of game-server frames against plain zlib inflation of the same
// payloads. The figure is the ratio of the two times: unscrambling, bounded
// buffering and the UTF-8 check must cost little beside inflating.
// BM_FrameDecoder is a connection's reader (one decoder for every frame);
// BM_Decode is the free function, which starts from nothing each frame.
#include "core/net/byte_stream.h"
#include "core/net/frame_decoder.h"
#include "core/net/zq_frame_format.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string_view>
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

void BM_FrameDecoder(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    zq::FrameForm form;
    form.TcpMsgLen = 8;
    form.Seed = kSeed;
    zq::FrameDecoder decoder;
    for (auto _ : state) {
        zq::SpanReader reader(p.frame);
        const std::string_view text = decoder.decode(reader, form);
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

// The machine is rarely quiet: each case is repeated, interleaved with the
// others, and the fastest repetition (the least disturbed) is compared.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->ComputeStatistics("min", fastest);
}

BENCHMARK(BM_FrameDecoder)->Apply(sizes);
BENCHMARK(BM_Decode)->Apply(sizes);
BENCHMARK(BM_PlainInflate)->Apply(sizes);
BENCHMARK(BM_Unscramble)->Apply(sizes);

// Prints the usual table, then each decoding time / plain inflation time per
// size: of the fastest repetitions when there are several, else of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const bool min = r.run_type == Run::RT_Aggregate && r.aggregate_name == "min";
            if (r.run_type != Run::RT_Iteration && !min)
                continue;
            const std::string key = r.run_name.function_name + "/" + r.run_name.args;
            if (min || !fromMin_.contains(key)) {
                times_[r.run_name.args][r.run_name.function_name] = r.GetAdjustedRealTime();
                if (min)
                    fromMin_.insert(key);
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nDecoding / plain zlib inflation (time ratio, lower is better):\n");
        for (const auto& [size, byName] : times_) {
            const auto z = byName.find("BM_PlainInflate");
            if (z == byName.end() || z->second <= 0)
                continue;
            std::printf("  %8s text bytes:", size.c_str());
            for (const char* name : {"BM_FrameDecoder", "BM_Decode", "BM_Unscramble"}) {
                const auto t = byName.find(name);
                if (t != byName.end())
                    std::printf("  %s %.3f", name + 3, t->second / z->second);
            }
            std::printf("\n");
        }
    }

private:
    // Keyed by the text size as a number, so that rows come out in size order.
    struct BySize {
        bool operator()(const std::string& a, const std::string& b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };
    std::map<std::string, std::map<std::string, double>, BySize> times_;
    std::set<std::string> fromMin_;
};

} // namespace

int main(int argc, char** argv) {
    // Defaults that keep the ratio steady on a busy machine; flags given on the
    // command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=10", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_min_time=0.05", "--benchmark_report_aggregates_only=true"};
    for (std::string& d : defaults)
        args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
