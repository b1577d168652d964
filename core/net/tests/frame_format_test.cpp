#include "core/net/byte_stream.h"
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

Bytes bytesOf(std::string_view s) { return {s.begin(), s.end()}; }
std::string textOf(const Bytes& b) { return {b.begin(), b.end()}; }

using test_support::readBytes;

std::vector<std::vector<std::string>> manifest() {
    std::ifstream in(fs::path(ZQ_NET_FIXTURES) / "manifest.txt");
    EXPECT_TRUE(in) << "fixtures missing in " << ZQ_NET_FIXTURES;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        rows.push_back(std::move(f));
    }
    return rows;
}

FrameForm form(int digits, int seed) {
    FrameForm f;
    f.TcpMsgLen = digits;
    f.Seed = seed;
    return f;
}

template <class F>
std::optional<FrameErrorKind> errorOf(F&& f) {
    try {
        f();
    } catch (const FrameError& e) {
        return e.kind();
    }
    return std::nullopt;
}

TEST(FrameFormat, WorkedExample) {
    // Seed 0, one payload byte: the state starts at 1, steps to 16838, and the
    // byte is combined with 16838 mod 255 = 8.
    EXPECT_EQ(PxRand(1), 16838u);
    EXPECT_EQ(16838u % 255u, 8u);
    Bytes one{0x41};
    XOrCodeing(frameSeed(1, 0), one, 1);
    EXPECT_EQ(one, Bytes{0x41 ^ 8});
    // The next step starts from the 15-bit result, so the sequence leaves the C
    // library's rand() (which would give 5758 from its full state) after one step.
    EXPECT_EQ(PxRand(16838), 14666u);
    EXPECT_EQ(PxRand(0), 0u);
    EXPECT_EQ(PxRand(0xFFFFFFFFu), ((0xFFFFFFFFu * 1103515245u + 12345u) >> 16) & 0x7FFFu);
}

TEST(FrameFormat, ScramblingTwiceRestores) {
    Bytes data(3000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (const std::int32_t seed : {1, 26, 65535, 65536 + 3000, -1, 0x7FFFFFFF}) {
        Bytes d = data;
        XOrCodeing(seed, d, static_cast<std::int32_t>(d.size()));
        EXPECT_NE(d, data) << seed;
        XOrCodeing(seed, d, static_cast<std::int32_t>(d.size()));
        EXPECT_EQ(d, data) << seed;
    }
    // 0 is the generator's fixed point (and so is any seed whose first step is
    // 0): such a stream is all zeros and leaves the bytes as they are. A frame
    // seed is length + Seed with length >= 1, so it is never 0 itself.
    for (const std::int32_t seed : {0, -0x7FFFFFFF - 1}) {
        Bytes d = data;
        XOrCodeing(seed, d, static_cast<std::int32_t>(d.size()));
        EXPECT_EQ(d, data) << seed;
    }
    // Only the first `length` bytes; a length below 1 changes nothing.
    Bytes d = data;
    XOrCodeing(5, d, 10);
    EXPECT_TRUE(std::equal(d.begin() + 10, d.end(), data.begin() + 10));
    for (const std::int32_t len : {0, -1, -100}) {
        Bytes e = data;
        XOrCodeing(5, e, len);
        EXPECT_EQ(e, data);
    }
    EXPECT_THROW(XOrCodeing(5, d, static_cast<std::int32_t>(d.size() + 1)), std::out_of_range);
    // In pieces, as payloads arrive, the stream gives the same bytes.
    Bytes whole = data, pieces = data;
    XOrCodeing(99, whole, static_cast<std::int32_t>(whole.size()));
    XorScrambler s(99);
    for (std::size_t i = 0; i < pieces.size(); i += 777)
        s.apply(std::span(pieces).subspan(i, std::min<std::size_t>(777, pieces.size() - i)));
    EXPECT_EQ(pieces, whole);
}

TEST(FrameFormat, ClientFramesMatchAnIndependentEncoder) {
    int n = 0;
    for (const auto& row : manifest()) {
        if (row[0] != "client") continue;
        SCOPED_TRACE(row[1]);
        const fs::path dir = ZQ_NET_FIXTURES;
        const Bytes text = readBytes(dir / (row[1] + ".txt"));
        VectorWriter w;
        Encode(w, textOf(text), form(std::stoi(row[2]), std::stoi(row[3])));
        EXPECT_EQ(w.bytes(), readBytes(dir / (row[1] + ".frame")));
        EXPECT_EQ(w.writes(), 1u) << "one write of the whole frame";
        EXPECT_EQ(w.flushes(), 0u) << "the caller flushes";
        ++n;
    }
    EXPECT_EQ(n, 5);
}

TEST(FrameFormat, SameTextSameFrameOnOneConnectionOtherOnAnother) {
    const std::string msg = R"({"cmd":"ping","t":1})";
    const Bytes a = BuildFrame(msg, form(4, 26));
    EXPECT_EQ(BuildFrame(msg, form(4, 26)), a);
    const Bytes b = BuildFrame(msg, form(4, 27));
    EXPECT_NE(b, a);
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 4), bytesOf("0014")) << "the header is the same";
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), bytesOf("0014"));
}

TEST(FrameFormat, HeadersAreUpperCaseAndSized) {
    struct Case {
        int digits;
        std::size_t length;
        const char* header;
    };
    const Case cases[] = {
        {4, 0, "0000"}, {4, 0xAB, "00AB"}, {4, 0xFFFF, "FFFF"}, {8, 0, "00000000"}, {8, 0xABCDE, "000ABCDE"},
    };
    for (const auto& c : cases) {
        const Bytes frame = BuildFrame(std::string(c.length, 'j'), form(c.digits, 3));
        ASSERT_EQ(frame.size(), c.digits + c.length);
        EXPECT_EQ(textOf(Bytes(frame.begin(), frame.begin() + c.digits)), c.header);
    }
    // An empty text is the header alone.
    EXPECT_EQ(BuildFrame("", form(4, 0)), bytesOf("0000"));
    // 65,535 bytes is the most the four-digit form carries.
    EXPECT_EQ(errorOf([] { BuildFrame(std::string(0x10000, 'j'), form(4, 0)); }), FrameErrorKind::TooLong);
    VectorWriter w;
    EXPECT_EQ(errorOf([&] { Encode(w, std::string(0x10000, 'j'), form(4, 0)); }), FrameErrorKind::TooLong);
    EXPECT_TRUE(w.bytes().empty()) << "nothing written of a frame that cannot be built";
    EXPECT_EQ(BuildFrame(std::string(0x10000, 'j'), form(8, 0)).size(), 8u + 0x10000u);
    EXPECT_THROW(BuildFrame("x", form(6, 0)), std::invalid_argument);
}

TEST(FrameFormat, OpeningBytes) {
    VectorWriter longForm, shortForm;
    WriteOpening(longForm, form(8, 0));
    WriteOpening(shortForm, form(4, 0));
    EXPECT_EQ(longForm.bytes(), (Bytes{0x53, 0x01, 0x00, 0x00}));
    EXPECT_TRUE(shortForm.bytes().empty());
}

TEST(FrameFormat, ReadsTheSeedHoweverItArrives) {
    struct Case {
        const char* bytes;
        std::int32_t seed;
    };
    const Case cases[] = {{"001A", 26}, {"0000", 0}, {"ffff", 65535}, {"BeEf", 0xBEEF}};
    for (const auto& c : cases) {
        for (const std::size_t perRead : {4u, 1u, 3u}) {
            const Bytes b = bytesOf(c.bytes);
            SpanReader r(b, perRead);
            const ConnectionSeed s = ReadSeed(r);
            EXPECT_EQ(s.Seed, c.seed) << c.bytes;
            EXPECT_EQ(s.SeedHex, c.bytes);
            EXPECT_EQ(r.consumed(), 4u);
        }
    }
    for (const char* bad : {"zz12", "1A", "", "-001", " 01A", "0x1A"}) {
        const Bytes b = bytesOf(bad);
        SpanReader r(b);
        EXPECT_EQ(errorOf([&] { ReadSeed(r); }), FrameErrorKind::BadSeed) << bad;
    }
}

std::optional<FrameErrorKind> kindNamed(const std::string& name) {
    for (const auto k : {FrameErrorKind::BadSeed, FrameErrorKind::BadHeader, FrameErrorKind::Truncated,
                         FrameErrorKind::BadPayload, FrameErrorKind::TooLarge, FrameErrorKind::TooLong})
        if (name == frameErrorName(k)) return k;
    return std::nullopt;
}

// Each server stream: the seed, the expected texts in order, then the expected
// error or the exact end of the stream. Read whole and one byte at a time.
TEST(FrameFormat, DecodesServerStreams) {
    int n = 0;
    for (const auto& row : manifest()) {
        if (row[0] != "server") continue;
        const std::string& name = row[1];
        const fs::path dir = ZQ_NET_FIXTURES;
        const Bytes stream = readBytes(dir / (name + ".bin"));
        const int count = std::stoi(row[4]);
        const auto error = row[5] == "-" ? std::nullopt : kindNamed(row[5]);
        ASSERT_TRUE(row[5] == "-" || error) << row[5];
        for (const std::size_t perRead : {std::size_t(-1), std::size_t(1), std::size_t(1000)}) {
            if (perRead == 1 && stream.size() > 200000) continue;
            SCOPED_TRACE(name + " per read " + std::to_string(perRead));
            SpanReader r(stream, perRead);
            FrameForm f = form(std::stoi(row[2]), 0);
            if (error == FrameErrorKind::BadSeed) {
                EXPECT_EQ(errorOf([&] { ReadSeed(r); }), error);
                continue;
            }
            f.Seed = ReadSeed(r).Seed;
            EXPECT_EQ(f.Seed, std::stoi(row[3]));
            for (int i = 0; i < count; ++i) {
                const Bytes expected = readBytes(dir / (name + "." + std::to_string(i) + ".txt"));
                EXPECT_EQ(Decode(r, f), textOf(expected)) << "text " << i;
            }
            if (error) {
                EXPECT_EQ(errorOf([&] { Decode(r, f); }), error);
            } else {
                EXPECT_EQ(r.remaining(), 0u) << "every frame consumed exactly";
            }
        }
        ++n;
    }
    EXPECT_GE(n, 20);
}

TEST(FrameFormat, EmptyFrameConsumesOnlyItsHeader) {
    const Bytes b = bytesOf("0000rest");
    SpanReader r(b);
    EXPECT_EQ(Decode(r, form(4, 9)), HEART_BEAT_JSON);
    EXPECT_EQ(r.consumed(), 4u);
    const Bytes neg = bytesOf("80000000rest");
    SpanReader r8(neg);
    EXPECT_EQ(Decode(r8, form(8, 9)), HEART_BEAT_JSON);
    EXPECT_EQ(r8.consumed(), 8u);
    // In the four-digit form 8000 is an ordinary length.
    const Bytes four = bytesOf("8000");
    SpanReader r4(four);
    EXPECT_EQ(errorOf([&] { Decode(r4, form(4, 9)); }), FrameErrorKind::Truncated);
}

TEST(FrameFormat, LimitsAreSettings) {
    // A length above the limit is refused before any payload is read.
    const Bytes b = bytesOf("00000401" + std::string(0x401, 'x'));
    SpanReader r(b);
    FrameForm f = form(8, 0);
    f.maxPayloadBytes = 0x400;
    EXPECT_EQ(errorOf([&] { Decode(r, f); }), FrameErrorKind::TooLarge);
    EXPECT_EQ(r.consumed(), 8u);
    EXPECT_EQ(kDefaultFrameLimit, std::size_t(16) * 1024 * 1024);
    // The inflated size has its own limit: a text passes at exactly its size
    // and is refused one byte below. (The payload is python's zlib.)
    const fs::path dir = ZQ_NET_FIXTURES;
    const Bytes stream = readBytes(dir / "four_digits.bin");
    const std::string login = textOf(readBytes(dir / "four_digits.0.txt"));
    FrameForm g = form(4, 26);
    g.maxTextBytes = login.size();
    SpanReader ok{std::span(stream).subspan(4)};
    EXPECT_EQ(Decode(ok, g), login);
    g.maxTextBytes = login.size() - 1;
    SpanReader over{std::span(stream).subspan(4)};
    EXPECT_EQ(errorOf([&] { Decode(over, g); }), FrameErrorKind::TooLarge);
}

TEST(FrameFormat, ClientFramesDecodeAsUncompressedScrambledText) {
    // The outgoing payload is the scrambled text itself: unscrambling it with
    // the frame's seed gives the text back.
    const std::string msg = "{\"cmd\":\"chat\",\"text\":\"h\xC3\xA9\"}";
    Bytes frame = BuildFrame(msg, form(4, 500));
    const auto n = static_cast<std::int32_t>(msg.size());
    XOrCodeing(frameSeed(static_cast<std::uint32_t>(n), 500), std::span(frame).subspan(4), n);
    EXPECT_EQ(textOf(Bytes(frame.begin() + 4, frame.end())), msg);
}

} // namespace
} // namespace zq
