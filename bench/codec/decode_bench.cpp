// Decoding of game-server frames against plain zlib inflation of the same
// payloads, paired in one loop with the same set-up on both sides. The figure
// is the ratio of the two times (goal 1.1 at every size): unscrambling,
// bounded buffering and the UTF-8 check must cost little beside inflating.
#include "core/net/byte_stream.h"
#include "core/net/frame_decoder.h"
#include "core/net/zq_frame_format.h"
#include "bench/common/paired.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kSeed = 0x1A2B;

// JSON of the kind the server sends: records with names and numbers.
std::string messageText(std::size_t size) {
    std::mt19937 rng(static_cast<unsigned>(size));
    std::string t = "{\"cmd\":\"bag_list\",\"items\":[";
    while (t.size() < size) {
        t += "{\"id\":" + std::to_string(rng() % 100000) + ",\"count\":" + std::to_string(rng() % 1000) +
             ",\"name\":\"item_" + std::to_string(rng() % 5000) +
             "\",\"bound\":" + (rng() % 2 ? "true" : "false") + "},";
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
    if (it != cache.end()) return it->second;
    Payload p;
    p.text = messageText(size);
    uLongf n = compressBound(static_cast<uLong>(p.text.size()));
    p.zlib.resize(n);
    compress2(p.zlib.data(), &n, reinterpret_cast<const Bytef*>(p.text.data()),
              static_cast<uLong>(p.text.size()), Z_DEFAULT_COMPRESSION);
    p.zlib.resize(n);
    char header[9];
    std::snprintf(header, sizeof header, "%08lX", static_cast<unsigned long>(n));
    p.frame.assign(header, header + 8);
    p.frame.insert(p.frame.end(), p.zlib.begin(), p.zlib.end());
    zq::XOrCodeing(zq::frameSeed(static_cast<std::uint32_t>(n), kSeed), std::span(p.frame).subspan(8),
                   static_cast<std::int32_t>(n));
    return cache.emplace(size, std::move(p)).first->second;
}

// Plain inflation of the payload into a buffer, the baseline. `Kept` holds
// its zlib state and output buffer from frame to frame, as a connection's
// FrameDecoder does; `Fresh` sets both up for every frame, as the free
// function Decode does.
class PlainInflate {
public:
    PlainInflate() {
        if (inflateInit(&z_) != Z_OK) throw std::runtime_error("inflateInit");
    }
    ~PlainInflate() { inflateEnd(&z_); }
    PlainInflate(const PlainInflate&) = delete;
    PlainInflate& operator=(const PlainInflate&) = delete;

    // The text size is not known ahead: the buffer grows as a decoder's does.
    std::string_view run(const std::vector<std::uint8_t>& zlib) {
        inflateReset(&z_);
        if (out_.size() < 4 * zlib.size()) out_.resize(4 * zlib.size());
        z_.next_in = const_cast<Bytef*>(zlib.data());
        z_.avail_in = static_cast<uInt>(zlib.size());
        std::size_t used = 0;
        for (;;) {
            if (used == out_.size()) out_.resize(out_.size() * 2);
            z_.next_out = reinterpret_cast<Bytef*>(out_.data() + used);
            z_.avail_out = static_cast<uInt>(out_.size() - used);
            const int r = ::inflate(&z_, Z_NO_FLUSH);
            used = out_.size() - z_.avail_out;
            if (r == Z_STREAM_END) break;
            if (r != Z_OK && r != Z_BUF_ERROR) throw std::runtime_error("inflate");
        }
        return {out_.data(), used};
    }

private:
    z_stream z_{};
    std::string out_;
};

zq::FrameForm longForm() {
    zq::FrameForm form;
    form.TcpMsgLen = 8;
    form.Seed = kSeed;
    return form;
}

void check(benchmark::State& state, std::size_t got, const Payload& p) {
    if (got != p.text.size()) state.SkipWithError("decoded text has the wrong size");
}

// A connection's reader (one decoder for every frame) against kept-state
// inflation: the goal's figure.
void BM_FrameDecoder(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    const zq::FrameForm form = longForm();
    zq::FrameDecoder decoder;
    PlainInflate plain;
    std::size_t a = 0, b = 0;
    zq::bench::runPaired(
        state, 1,
        [&] {
            zq::SpanReader reader(p.frame);
            const std::string_view text = decoder.decode(reader, form);
            benchmark::DoNotOptimize(text.data());
            a = text.size();
        },
        [&] {
            const std::string_view text = plain.run(p.zlib);
            benchmark::DoNotOptimize(text.data());
            b = text.size();
        });
    check(state, a, p);
    check(state, b, p);
    zq::bench::goalAtMost(state, 1.1);
    state.counters["frame_bytes"] = static_cast<double>(p.frame.size());
}

// The free function, which starts from nothing each frame, against inflation
// that does the same (inflateInit, a new text, inflateEnd).
void BM_Decode(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    const zq::FrameForm form = longForm();
    std::size_t a = 0, b = 0;
    zq::bench::runPaired(
        state, 1,
        [&] {
            zq::SpanReader reader(p.frame);
            std::string text = zq::Decode(reader, form);
            benchmark::DoNotOptimize(text.data());
            a = text.size();
        },
        [&] {
            PlainInflate plain;
            std::string text(plain.run(p.zlib));
            benchmark::DoNotOptimize(text.data());
            b = text.size();
        });
    check(state, a, p);
    check(state, b, p);
}

// The unscrambling alone, over kept-state inflation, for reading the figures.
void BM_Unscramble(benchmark::State& state) {
    const Payload& p = payload(static_cast<std::size_t>(state.range(0)));
    std::vector<std::uint8_t> buf(p.frame.begin() + 8, p.frame.end());
    PlainInflate plain;
    zq::bench::runPaired(
        state, 1,
        [&] {
            zq::XOrCodeing(kSeed, buf, static_cast<std::int32_t>(buf.size()));
            benchmark::DoNotOptimize(buf.data());
        },
        [&] { benchmark::DoNotOptimize(plain.run(p.zlib).data()); });
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20); }

BENCHMARK(BM_FrameDecoder)->Apply(sizes);
BENCHMARK(BM_Decode)->Apply(sizes);
BENCHMARK(BM_Unscramble)->Apply(sizes);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
