/*
 * Tests zlib compression and inflation at three levels: whole buffers, streams and files through
 * ZqZLibUtil, and piecewise feeding through ZlibInflater. Most inflation checks draw on fixtures
 * listed in a manifest, some valid and some broken, so the reader is not only tested against its
 * own writer. The later tests cover the output limit, the state of files after a failure, and one
 * inflater reused for many streams through reset.
 */
#include "resources/codec/codec_error.h"
#include "resources/codec/zlib_stream.h"
#include "resources/codec/zq_zlib_util.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using test_support::readBytes;
using test_support::writeBytes;

Bytes bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// One manifest entry; plain stays empty when good is false, as a broken stream has no expected
// output.
struct Fixture {
    std::string name;
    bool good;
    Bytes plain;
    Bytes stream;
};

// Streams written by python3's zlib (tests/make_zlib_fixtures.py, run by the build).
std::vector<Fixture> fixtures() {
    const fs::path dir = ZQ_CODEC_FIXTURES;
    std::ifstream manifest(dir / "manifest.txt");
    EXPECT_TRUE(manifest) << "fixtures missing in " << dir;
    std::vector<Fixture> out;
    std::string line;
    // A line has four fields split by '|': name, "ok" or another word for a broken stream, the
    // plain file and the stream file. Lines with another field count are reported and skipped, so
    // that f[3] is never read out of range.
    while (std::getline(manifest, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '|');) f.push_back(part);
        EXPECT_EQ(f.size(), 4u) << line;
        if (f.size() != 4) continue;
        Fixture fx{f[0], f[1] == "ok", {}, readBytes(dir / f[3])};
        if (fx.good) fx.plain = readBytes(dir / f[2]);
        out.push_back(std::move(fx));
    }
    return out;
}

TEST(ZqZLibUtil, InflatesWhatAnotherProducerWrote) {
    const auto all = fixtures();
    // A manifest that is missing or cut short would leave the loop with little to check, so a
    // minimum count is demanded first.
    ASSERT_GE(all.size(), 20u);
    for (const auto& fx : all) {
        SCOPED_TRACE(fx.name);
        if (fx.good) {
            EXPECT_EQ(ZqZLibUtil::deCompressBytes(fx.stream), fx.plain);
        } else {
            try {
                // The call has to throw; reaching the next line means that a broken stream was
                // accepted.
                ZqZLibUtil::deCompressBytes(fx.stream);
                ADD_FAILURE() << "accepted a broken stream";
            } catch (const CodecError& e) {
                EXPECT_EQ(e.kind(), CodecErrorKind::BadStream);
            }
        }
    }
}

TEST(ZqZLibUtil, InflatesInAnyPieces) {
    // The frame decoder feeds payloads as they arrive: a stream cut at every
    // size must give the same bytes.
    for (const auto& fx : fixtures()) {
        // Large streams are left out because the smallest piece feeds one byte per call.
        if (!fx.good || fx.stream.size() > 20000) continue;
        SCOPED_TRACE(fx.name);
        for (std::size_t piece : {1u, 3u, 7u, 1000u}) {
            ZlibInflater inf;
            // The last piece may be shorter: ten bytes in pieces of three are fed as 3, 3, 3 and
            // 1.
            for (std::size_t i = 0; i < fx.stream.size(); i += piece)
                inf.feed(std::span(fx.stream).subspan(i, std::min(piece, fx.stream.size() - i)));
            inf.finish();
            EXPECT_EQ(inf.takeOutput(), std::string(fx.plain.begin(), fx.plain.end())) << "piece " << piece;
        }
    }
}

TEST(ZqZLibUtil, RoundTripAndFormat) {
    std::string big;
    for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 1000) + ",";
    for (const Bytes& x : {Bytes{}, bytesOf("a"), bytesOf(big)}) {
        const Bytes z = ZqZLibUtil::compressBytes(x);
        // Two header bytes and four of Adler-32 are the least a zlib stream can have, even for
        // empty input.
        ASSERT_GE(z.size(), 6u);
        // zlib header of a 32 KiB window at the default level, then Adler-32 at the end.
        EXPECT_EQ(z[0], 0x78);
        // The second byte holds the level flag and a check value: 0x789C is 30876, which is 996 *
        // 31, and the header must be a multiple of 31.
        EXPECT_EQ(z[1], 0x9C);
        EXPECT_EQ(ZqZLibUtil::deCompressBytes(z), x);
    }
}

TEST(ZqZLibUtil, BoundedInflationNeverExceedsTheLimit) {
    Fixture repeated;
    for (auto& fx : fixtures())
        if (fx.name == "repeated") repeated = fx;
    // The limits below are written for exactly this size, and the check also fails if no fixture
    // has that name.
    ASSERT_EQ(repeated.plain.size(), 3'000'000u);
    // Exactly the size is allowed, one byte less is not.
    EXPECT_EQ(ZqZLibUtil::deCompressBytes(repeated.stream, 3'000'000).size(), 3'000'000u);
    // Used directly instead of through deCompressBytes, so that the inflater can still be
    // inspected after it has thrown.
    ZlibInflater inf(2'999'999);
    try {
        inf.feed(repeated.stream);
        inf.finish();
        ADD_FAILURE() << "inflated past the limit";
    } catch (const CodecError& e) {
        EXPECT_EQ(e.kind(), CodecErrorKind::OutputLimit);
    }
    EXPECT_EQ(inf.produced(), 2'999'999u) << "held exactly up to the limit, not beyond";
    // The output gathered before the refusal remains available and is a true prefix of the plain
    // data.
    EXPECT_EQ(inf.takeOutput(), std::string(repeated.plain.begin(), repeated.plain.begin() + 2'999'999));

    // A limit of zero still accepts a stream of nothing.
    EXPECT_TRUE(ZqZLibUtil::deCompressBytes(ZqZLibUtil::compressBytes({}), 0).empty());
}

TEST(ZqZLibUtil, StreamsAreReadFromTheirPositionAndReturnedAtTheirEnd) {
    std::stringstream src("skip:payload text", std::ios::in | std::ios::binary);
    // Moves past "skip:", so only the 12 bytes of "payload text" may be compressed.
    src.seekg(5);
    std::stringstream z = ZqZLibUtil::compressStream(src);
    // The returned stream has its read position at its end, so a caller must seek to 0 before
    // reading it, as the next step does.
    EXPECT_EQ(z.tellg(), static_cast<std::streampos>(z.str().size()));
    z.seekg(0);
    std::stringstream plain = ZqZLibUtil::deCompressStream(z);
    EXPECT_EQ(plain.str(), "payload text");
    EXPECT_EQ(plain.tellg(), static_cast<std::streampos>(12));
    EXPECT_EQ(plain.tellp(), static_cast<std::streampos>(12));

    std::stringstream garbage("not zlib");
    EXPECT_THROW(ZqZLibUtil::deCompressStream(garbage), CodecError);
}

TEST(ZqZLibUtil, CopyStreamCopiesEverythingAndFlushes) {
    std::string data(4567, '\0');
    // 31 is odd, so the pattern runs through all 256 byte values, NUL included, before it repeats;
    // a copy that stopped at a special byte would show.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
    std::istringstream in(data);
    std::ostringstream out;
    ZqZLibUtil::CopyStream(in, out);
    EXPECT_EQ(out.str(), data);
}

class ZqZLibUtilFiles : public ::testing::Test {
protected:
    test_support::TempDir tmp_{"zq_codec_files"};
    // Must stay declared after tmp_, because members are initialised in order of declaration and
    // this one reads tmp_.
    const fs::path& dir_ = tmp_.path();
};

TEST_F(ZqZLibUtilFiles, CompressAndDecompressFiles) {
    const Bytes data = bytesOf(std::string(50000, 'q') + "tail");
    writeBytes(dir_ / "in", data);
    // The target already exists, so leftovers of its old content would make the inflation below
    // fail.
    writeBytes(dir_ / "z", bytesOf("old content that is replaced"));
    ZqZLibUtil::compressFile(dir_ / "in", dir_ / "z");
    EXPECT_EQ(ZqZLibUtil::deCompressBytes(readBytes(dir_ / "z")), data);
    ZqZLibUtil::decompressFile(dir_ / "z", dir_ / "out");
    EXPECT_EQ(readBytes(dir_ / "out"), data);
    // Python's stream decompresses to a file too.
    for (const auto& fx : fixtures()) {
        if (fx.name != "binary") continue;
        writeBytes(dir_ / "py.z", fx.stream);
        ZqZLibUtil::decompressFile(dir_ / "py.z", dir_ / "py.out");
        EXPECT_EQ(readBytes(dir_ / "py.out"), fx.plain);
    }
}

TEST_F(ZqZLibUtilFiles, FailuresLeaveTheExistingOutputAlone) {
    const Bytes keep = bytesOf("keep me");
    writeBytes(dir_ / "out", keep);
    // The missing input is reported as a file system error, not a CodecError, and the output must
    // not have been emptied before that.
    EXPECT_THROW(ZqZLibUtil::compressFile(dir_ / "missing", dir_ / "out"), fs::filesystem_error);
    EXPECT_EQ(readBytes(dir_ / "out"), keep);

    writeBytes(dir_ / "broken.z", bytesOf("definitely not a zlib stream"));
    EXPECT_THROW(ZqZLibUtil::decompressFile(dir_ / "broken.z", dir_ / "out"), CodecError);
    EXPECT_EQ(readBytes(dir_ / "out"), keep);
    // A failed run must not leave a partial file beside the output either.
    EXPECT_FALSE(fs::exists(dir_ / "out.part"));

    EXPECT_THROW(ZqZLibUtil::compressFile(dir_ / "out", dir_ / "no_such_dir" / "z"), fs::filesystem_error);

    // Compressing a file onto itself keeps its content (compressed).
    ZqZLibUtil::compressFile(dir_ / "out", dir_ / "out");
    // With the same path as input and output, this holds only if the source is read before it is
    // replaced.
    EXPECT_EQ(ZqZLibUtil::deCompressBytes(readBytes(dir_ / "out")), keep);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// One inflater for many streams, as a connection's frame reader uses it: every
// stream gives the same bytes (or the same refusal) as a fresh inflater would,
// whatever came before it, and a buffer kept from a big stream never lets a
// later, smaller limit be passed.
TEST(ZlibInflater, ResetStartsEachStreamAfresh) {
    const std::vector<Fixture> all = fixtures();
    ASSERT_GE(all.size(), 10u);
    ZlibInflater inf;
    for (int round = 0; round < 2; ++round) {
        for (const Fixture& fx : all) {
            SCOPED_TRACE(fx.name + " round " + std::to_string(round));
            // The first round keeps the buffer whatever its size; in the second, a keepRoom of 0
            // makes reset release any buffer that is not empty.
            inf.reset(kNoOutputLimit, round == 0 ? kNoOutputLimit : 0);
            inf.reserve(fx.stream.size() * 4);
            bool refused = false;
            try {
                // In two pieces, so that a stream also ends in a later feed.
                const std::size_t half = fx.stream.size() / 2;
                // For a one-byte stream half is 0, so this feed gets an empty span and returns at
                // once.
                inf.feed(std::span(fx.stream).first(half));
                inf.feed(std::span(fx.stream).subspan(half));
                inf.finish();
            } catch (const CodecError& e) {
                EXPECT_EQ(e.kind(), CodecErrorKind::BadStream);
                refused = true;
            }
            EXPECT_EQ(refused, !fx.good);
            // What a broken stream produced before its refusal is not compared, but it stays in
            // the inflater, so the next reset has to clear it.
            if (!fx.good) continue;
            EXPECT_EQ(inf.produced(), fx.plain.size());
            // The view points into the inflater's own buffer, so it is compared before anything
            // feeds, takes or resets.
            const std::string_view seen = inf.output();
            EXPECT_EQ(std::string(seen), std::string(fx.plain.begin(), fx.plain.end()));
            // Taking hands the buffer over; the next stream grows a new one.
            if (fx.name == "json_default") {
                EXPECT_EQ(inf.takeOutput(), std::string(fx.plain.begin(), fx.plain.end()));
                // After the take used_ is 0, while produced() would still report the full count.
                EXPECT_TRUE(inf.output().empty());
            }
        }
    }

    Fixture repeated, json;
    for (const Fixture& fx : all) {
        if (fx.name == "repeated") repeated = fx;
        if (fx.name == "json_default") json = fx;
    }
    ASSERT_FALSE(json.plain.empty());
    inf.reset(kNoOutputLimit);
    inf.feed(repeated.stream);
    inf.finish();
    ASSERT_EQ(inf.output().size(), 3'000'000u) << "the buffer is now far bigger than the next limit";
    const std::string jsonText(json.plain.begin(), json.plain.end());
    struct Case {
        std::size_t limit;
        bool fits;
    };
    // One byte too few is refused, the exact size fits, and a limit of 0 is refused before any
    // output is held. The same inflater goes on to the next case after a refusal, so reset must
    // also recover from that.
    for (const Case c : {Case{json.plain.size() - 1, false}, Case{json.plain.size(), true}, Case{0, false}}) {
        SCOPED_TRACE(c.limit);
        inf.reset(c.limit);
        // The request is clamped to the limit set just before, so this asks for c.limit bytes and
        // not for the largest size_t.
        inf.reserve(kNoOutputLimit);
        try {
            inf.feed(json.stream);
            inf.finish();
            EXPECT_TRUE(c.fits);
            EXPECT_EQ(inf.output(), jsonText);
        } catch (const CodecError& e) {
            EXPECT_FALSE(c.fits);
            EXPECT_EQ(e.kind(), CodecErrorKind::OutputLimit);
            EXPECT_EQ(inf.produced(), c.limit) << "held exactly up to the limit, not beyond";
            EXPECT_EQ(inf.output(), std::string_view(jsonText).substr(0, c.limit));
        }
    }
}

} // namespace
} // namespace zq
