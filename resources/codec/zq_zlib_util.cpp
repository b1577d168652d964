/*
 * Runs bytes, streams and files through a zlib deflater or inflater. Each call makes its own coder
 * and follows one order: feed the input, call finish, then collect the output. Streams and files
 * are read in small pieces by one shared loop; stream results gather in memory, while file results
 * are written out piece by piece to a temporary file that replaces the target at the end. Errors
 * travel as exceptions from the coder or the streams to the caller.
 */
#include "resources/codec/zq_zlib_util.h"

#include "resources/codec/codec_error.h"

#include <fstream>
#include <functional>
#include <system_error>

namespace zq {
namespace {

constexpr std::size_t kCopyPiece = 2000;

// Calls `piece` with each run of bytes read from `input` until its end.
void readPieces(std::istream& input, const std::function<void(std::span<const std::uint8_t>)>& piece) {
    // One buffer serves all the reads, so the span handed to the callback is valid just until the
    // callback returns.
    char buf[kCopyPiece];
    for (;;) {
        input.read(buf, sizeof buf);
        const auto n = static_cast<std::size_t>(input.gcount());
        if (n > 0) piece({reinterpret_cast<const std::uint8_t*>(buf), n});
        // Checked after the piece is handed over, so bytes that arrived before a failure have
        // already been processed when this throws.
        if (input.bad()) throw std::ios_base::failure("stream read failed");
        // A full buffer does not show whether more follows. An input of exactly 4000 bytes takes
        // three reads: 2000, 2000 and 0, the last one passing nothing on.
        if (n < sizeof buf) break;
    }
    // A short read leaves eof/fail set; callers see the stream at its end, as expected.
}

void writeAll(std::ostream& out, const std::string& bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::ios_base::failure("stream write failed");
}

// A string stream built from a string starts both positions at 0, so without the seeks a later
// write would overwrite the result instead of extending it.
std::stringstream atEnd(std::string bytes) {
    std::stringstream s(std::move(bytes), std::ios::in | std::ios::out | std::ios::binary);
    s.seekg(0, std::ios::end);
    s.seekp(0, std::ios::end);
    return s;
}

// Shared by both directions; Coder needs feed, finish and takeOutput. Memory use stays low because
// the output is taken after each piece rather than at the end.
template <class Coder>
void codeFile(Coder& coder, const std::filesystem::path& inFile, const std::filesystem::path& outFile) {
    std::ifstream in(inFile, std::ios::binary);
    if (!in)
        throw std::filesystem::filesystem_error("cannot open for reading", inFile,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    // The suffix is added to the whole name, "a.bin" giving "a.bin.part", which keeps the file in
    // the target's folder, so the rename need not cross file systems.
    std::filesystem::path part = outFile;
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::filesystem::filesystem_error("cannot create", part,
                                                std::make_error_code(std::errc::permission_denied));
    try {
        readPieces(in, [&](std::span<const std::uint8_t> p) {
            coder.feed(p);
            writeAll(out, coder.takeOutput());
        });
        // finish can release the last bytes and is where a cut-off stream shows up, so it must
        // come before the last write and the rename.
        coder.finish();
        writeAll(out, coder.takeOutput());
        // Closing flushes what is still buffered. The state is tested afterwards so that a failed
        // flush stops the rename.
        out.close();
        if (!out) throw std::ios_base::failure("writing " + part.string() + " failed");
        std::filesystem::rename(part, outFile);
    } catch (...) {
        // Closed before removal, as some platforms refuse to delete an open file. The removal's
        // own error is dropped so that the first exception reaches the caller.
        out.close();
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        throw;
    }
}

} // namespace

std::vector<std::uint8_t> ZqZLibUtil::compressBytes(std::span<const std::uint8_t> sourceByte) {
    ZlibDeflater d;
    d.feed(sourceByte);
    d.finish();
    // The reference points into the deflater, so the bytes are copied into the vector before d
    // goes out of scope.
    const std::string& out = d.output();
    return {out.begin(), out.end()};
}

std::vector<std::uint8_t> ZqZLibUtil::deCompressBytes(std::span<const std::uint8_t> sourceByte,
                                                      std::size_t maxOutput) {
    ZlibInflater inf(maxOutput);
    inf.feed(sourceByte);
    inf.finish();
    const std::string out = inf.takeOutput();
    return {out.begin(), out.end()};
}

std::stringstream ZqZLibUtil::compressStream(std::istream& sourceStream) {
    ZlibDeflater d;
    readPieces(sourceStream, [&](std::span<const std::uint8_t> p) { d.feed(p); });
    d.finish();
    return atEnd(d.takeOutput());
}

std::stringstream ZqZLibUtil::deCompressStream(std::istream& sourceStream, std::size_t maxOutput) {
    ZlibInflater inf(maxOutput);
    readPieces(sourceStream, [&](std::span<const std::uint8_t> p) { inf.feed(p); });
    inf.finish();
    return atEnd(inf.takeOutput());
}

void ZqZLibUtil::compressFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile) {
    ZlibDeflater d;
    codeFile(d, inFile, outFile);
}

void ZqZLibUtil::decompressFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile) {
    ZlibInflater inf;
    codeFile(inf, inFile, outFile);
}

void ZqZLibUtil::CopyStream(std::istream& input, std::ostream& output) {
    readPieces(input, [&](std::span<const std::uint8_t> p) {
        output.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
        if (!output) throw std::ios_base::failure("stream write failed");
    });
    output.flush();
}

} // namespace zq
