#include "core/net/byte_stream.h"
#include "core/net/frame_decoder.h"
#include "core/net/frame_error.h"
#include "core/net/zq_frame_format.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test_support::readBytes;

std::string textFile(const std::string& name) {
    const Bytes b = readBytes(fs::path(ZQ_NET_FIXTURES) / name);
    return {b.begin(), b.end()};
}

// A server stream written by python3 (tests/make_server_frames.py).
struct ServerStream {
    std::string name;
    int digits = 4;
    Bytes bytes;                      // seed, then frames
    std::vector<std::string> texts;   // expected in order
    std::optional<std::string> error; // FrameErrorKind name after the texts
};

std::vector<ServerStream> serverStreams() {
    std::ifstream in(fs::path(ZQ_NET_FIXTURES) / "manifest.txt");
    EXPECT_TRUE(in) << "fixtures missing in " << ZQ_NET_FIXTURES;
    std::vector<ServerStream> out;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        if (f[0] != "server" || f[5] == "BadSeed") continue;
        ServerStream s{f[1], std::stoi(f[2]), readBytes(fs::path(ZQ_NET_FIXTURES) / (f[1] + ".bin")), {}, {}};
        for (int i = 0; i < std::stoi(f[4]); ++i)
            s.texts.push_back(textFile(f[1] + "." + std::to_string(i) + ".txt"));
        if (f[5] != "-") s.error = f[5];
        out.push_back(std::move(s));
    }
    return out;
}

const ServerStream& streamNamed(const std::vector<ServerStream>& all, const std::string& name) {
    for (const auto& s : all)
        if (s.name == name) return s;
    throw std::runtime_error("no server stream " + name);
}

FrameForm formOf(const ServerStream& s, SpanReader& r) {
    FrameForm f;
    f.TcpMsgLen = s.digits;
    f.Seed = ReadSeed(r).Seed;
    return f;
}

template <class F>
std::optional<std::string> errorOf(F&& f) {
    try {
        f();
    } catch (const FrameError& e) {
        return frameErrorName(e.kind());
    }
    return std::nullopt;
}

// One decoder through every server stream, twice over, the way a connection's
// reader keeps one: each frame gives what a fresh Decode gives, whatever came
// before it, errors included (the stream after an error decodes normally).
TEST(FrameDecoder, OneDecoderReadsEveryStreamAfterAnyOther) {
    const auto all = serverStreams();
    ASSERT_GE(all.size(), 18u);
    for (const std::size_t perRead : {std::size_t(-1), std::size_t(1000), std::size_t(7)}) {
        FrameDecoder decoder;
        int frames = 0, errors = 0;
        for (int round = 0; round < 2; ++round) {
            for (const ServerStream& s : all) {
                if (perRead == 7 && s.bytes.size() > 200000) continue;
                SCOPED_TRACE(s.name + " per read " + std::to_string(perRead) + " round " +
                             std::to_string(round));
                SpanReader r(s.bytes, perRead);
                const FrameForm f = formOf(s, r);
                for (std::size_t i = 0; i < s.texts.size(); ++i) {
                    // Every other text is taken, so that the decoder also works
                    // after handing its buffer over.
                    if ((frames++ & 1) == 0) {
                        EXPECT_EQ(decoder.decode(r, f), s.texts[i]) << "text " << i;
                    } else {
                        decoder.decode(r, f);
                        EXPECT_EQ(decoder.takeText(), s.texts[i]) << "text " << i;
                    }
                }
                if (s.error) {
                    EXPECT_EQ(errorOf([&] { decoder.decode(r, f); }), s.error);
                    EXPECT_EQ(decoder.takeText(), "") << "no text after an error";
                    ++errors;
                } else {
                    EXPECT_EQ(r.remaining(), 0u) << "every frame consumed exactly";
                }
            }
        }
        EXPECT_GE(errors, 2 * 9);
    }
}

// The failures that stop a frame part-way through the zlib stream, each
// followed on the same decoder by a normal connection.
TEST(FrameDecoder, FrameAfterAnErrorInsideThePayload) {
    const auto all = serverStreams();
    const ServerStream& good = streamNamed(all, "four_digits");
    for (const char* bad :
         {"inflates_over_limit", "not_zlib", "zlib_cut", "truncated_payload", "unscrambled", "raw_deflate"}) {
        SCOPED_TRACE(bad);
        const ServerStream& s = streamNamed(all, bad);
        FrameDecoder decoder;
        SpanReader r(s.bytes);
        EXPECT_EQ(errorOf([&] { decoder.decode(r, formOf(s, r)); }), s.error);
        SpanReader next(good.bytes);
        const FrameForm f = formOf(good, next);
        for (const std::string& text : good.texts) EXPECT_EQ(decoder.decode(next, f), text);
    }
}

// A buffer grown by a big text must not let a later frame past a smaller
// limit: the text passes at exactly its size and is refused one byte below.
TEST(FrameDecoder, LimitsHoldWithABufferKeptFromABiggerText) {
    const auto all = serverStreams();
    const ServerStream& big = streamNamed(all, "eight_digits");
    const ServerStream& small = streamNamed(all, "four_digits");
    const std::string& login = small.texts[0];
    ASSERT_GT(big.texts[1].size(), 100 * login.size());
    struct Case {
        std::size_t maxText;
        std::size_t maxPayload;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {login.size(), kDefaultFrameLimit, std::nullopt},
        {login.size() - 1, kDefaultFrameLimit, "TooLarge"},
        {0, kDefaultFrameLimit, "TooLarge"},
        {kDefaultFrameLimit, 10, "TooLarge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxText) + "/" + std::to_string(c.maxPayload));
        FrameDecoder decoder;
        SpanReader r(big.bytes);
        const FrameForm bigForm = formOf(big, r);
        for (const std::string& text : big.texts) ASSERT_EQ(decoder.decode(r, bigForm), text);
        SpanReader r2(small.bytes);
        FrameForm f = formOf(small, r2);
        f.maxTextBytes = c.maxText;
        f.maxPayloadBytes = c.maxPayload;
        if (c.error) {
            EXPECT_EQ(errorOf([&] { decoder.decode(r2, f); }), c.error);
        } else {
            EXPECT_EQ(decoder.decode(r2, f), login);
        }
    }
}

TEST(FrameDecoder, TakeTextGivesEachKindOfText) {
    const auto all = serverStreams();
    struct Case {
        const char* stream;
        std::size_t frame;
    };
    // A heartbeat frame, an inflated text, one repaired to valid UTF-8, an empty one.
    for (const Case c : {Case{"heartbeat_empty", 0}, Case{"four_digits", 1}, Case{"invalid_utf8", 0},
                         Case{"empty_text", 0}, Case{"heartbeat_one_char", 2}}) {
        SCOPED_TRACE(c.stream);
        const ServerStream& s = streamNamed(all, c.stream);
        FrameDecoder decoder;
        SpanReader r(s.bytes);
        const FrameForm f = formOf(s, r);
        for (std::size_t i = 0; i <= c.frame; ++i) decoder.decode(r, f);
        EXPECT_EQ(decoder.takeText(), s.texts[c.frame]);
        EXPECT_EQ(decoder.takeText(), "") << "taken once";
    }
    EXPECT_EQ(FrameDecoder().takeText(), "");
}

// The frame functions' own reference: one multiply per byte, as the format
// defines it.
void stepByStep(std::int32_t seed, std::span<std::uint8_t> data) {
    auto s = static_cast<std::uint32_t>(seed);
    for (std::uint8_t& b : data) {
        s = ((s * 1103515245u + 12345u) >> 16) & 0x7FFFu;
        b ^= static_cast<std::uint8_t>(s % 255u);
    }
}

TEST(XorScrambler, GivesTheSteppedStreamInAnyPieces) {
    Bytes data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
    const std::size_t settle = XorScrambler::kSettleSteps;
    for (const std::int32_t seed : {1, 26, 0xBEEF + 70000, 65536 + 3000, -1, 0x7FFFFFFF, 0, 0x7FFF}) {
        for (const std::size_t length : {std::size_t(0), std::size_t(1), settle - 1, settle, settle + 255,
                                         settle + 256, settle + 257, std::size_t(5000), data.size()}) {
            Bytes expected(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
            stepByStep(seed, expected);
            // Whole, in even pieces, and in pieces that cross the settling point
            // and the pattern's end at odd places.
            for (const std::size_t piece : {length, std::size_t(1), std::size_t(7), std::size_t(256),
                                            std::size_t(1000), std::size_t(4099), std::size_t(0)}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " length " + std::to_string(length) +
                             " piece " + std::to_string(piece));
                Bytes got(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
                XorScrambler x(seed);
                std::size_t at = 0, k = 0;
                while (at < got.size()) {
                    const std::size_t n = std::min(got.size() - at, piece ? piece : 1 + (k++ * 997) % 3001);
                    x.apply(std::span(got).subspan(at, n));
                    at += n;
                }
                ASSERT_EQ(got, expected);
            }
        }
    }
}

// What makes the pattern apply at all: from every 15-bit state the generator
// is on its cycle after kSettleSteps, and comes round within kMaxPeriod.
TEST(XorScrambler, EveryStateSettlesOnAShortCycle) {
    constexpr std::uint32_t kStates = 1u << 15;
    std::vector<bool> onCycle(kStates);
    std::size_t longest = 0;
    for (std::uint32_t start = 0; start < kStates; ++start) {
        std::uint32_t s = start;
        for (std::size_t i = 0; i < XorScrambler::kSettleSteps; ++i) s = PxRand(s);
        const std::uint32_t settled = s;
        std::size_t period = 0;
        do {
            s = PxRand(s);
            onCycle[s] = true;
            ++period;
        } while (s != settled && period <= XorScrambler::kMaxPeriod);
        ASSERT_EQ(s, settled) << "state " << start;
        longest = std::max(longest, period);
    }
    std::size_t longestLeadIn = 0;
    for (std::uint32_t start = 0; start < kStates; ++start) {
        std::size_t steps = 0;
        for (std::uint32_t s = start; !onCycle[s]; s = PxRand(s)) ++steps;
        longestLeadIn = std::max(longestLeadIn, steps);
    }
    EXPECT_EQ(longest, 209u);
    EXPECT_EQ(longestLeadIn, 763u);
}

} // namespace
} // namespace zq
