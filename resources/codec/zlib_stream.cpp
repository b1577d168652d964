/*
 * Wraps zlib's inflate and deflate so that input may arrive in pieces while output gathers in a
 * string. The inflater writes into a buffer that is larger than its content, tracks the used part
 * and the stream's total separately, and checks that total against the limit. Its ended flag is
 * set only when zlib reports the stream end, which finish then demands. The deflater appends chunk
 * by chunk and needs finish to complete the stream.
 */
#include "resources/codec/zlib_stream.h"

#include "resources/codec/codec_error.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace zq {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kFirstPiece = 8 * 1024;

// zlib sets msg only for some errors, so the general text for the code stands in when it is null.
std::string zlibMessage(const char* what, int rc, const z_stream& zs) {
    std::string m = what;
    m += ": ";
    m += zs.msg ? zs.msg : zError(rc);
    return m;
}

} // namespace

struct ZlibInflater::State {
    // Zeroed, since inflateInit reads the allocator and input fields and null there selects zlib's
    // own allocator.
    z_stream zs{};
};

ZlibInflater::ZlibInflater(std::size_t maxOutput) : st_(std::make_unique<State>()), maxOutput_(maxOutput) {
    if (inflateInit(&st_->zs) != Z_OK)
        throw CodecError(CodecErrorKind::BadStream, "zlib inflater could not start");
}

ZlibInflater::~ZlibInflater() { inflateEnd(&st_->zs); }

void ZlibInflater::feed(std::span<const std::uint8_t> in) {
    if (in.empty()) return;
    if (ended_) throw CodecError(CodecErrorKind::BadStream, "zlib stream: data after the end of the stream");
    z_stream& zs = st_->zs;
    while (!in.empty()) {
        // avail_in is a uInt, so a span longer than UINT_MAX is fed in several rounds of the outer
        // loop.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(in.size(), UINT_MAX));
        zs.next_in = const_cast<Bytef*>(in.data());
        zs.avail_in = piece;
        for (;;) {
            int rc;
            bool outputFull;
            if (produced_ >= maxOutput_) {
                // At the limit: let zlib write into a one-byte probe. Any byte
                // there means the stream is bigger than allowed; none means it
                // only consumed header or trailer bytes.
                unsigned char probe = 0;
                zs.next_out = &probe;
                zs.avail_out = 1;
                rc = inflate(&zs, Z_NO_FLUSH);
                if (zs.avail_out == 0)
                    throw CodecError(CodecErrorKind::OutputLimit,
                                     "zlib stream inflates beyond the allowed size");
                outputFull = false;
            } else {
                if (used_ == out_.size()) {
                    // Small first for the many short messages, then doubling,
                    // so that zlib writes long runs and copies stay amortised.
                    const std::size_t want = out_.empty() ? kFirstPiece : out_.size() * 2;
                    // Capped so the buffer ends where the limit does: with a limit of 2,999,999
                    // and 2,097,152 bytes held, doubling would give 4,194,304 but the size becomes
                    // 2,999,999. Bytes already taken count in produced_ but not in used_, hence
                    // both terms.
                    out_.resize(std::min(want, maxOutput_ - produced_ + used_));
                }
                // A buffer kept from an earlier stream may be bigger than this
                // stream's limit allows.
                const std::size_t room = std::min(out_.size() - used_, maxOutput_ - produced_);
                zs.next_out = reinterpret_cast<Bytef*>(out_.data() + used_);
                zs.avail_out = static_cast<uInt>(std::min<std::size_t>(room, UINT_MAX));
                const uInt given = zs.avail_out;
                rc = inflate(&zs, Z_NO_FLUSH);
                const std::size_t wrote = given - zs.avail_out;
                used_ += wrote;
                produced_ += wrote;
                outputFull = zs.avail_out == 0;
            }
            if (rc == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            // Not fatal by itself: after a call that exactly filled the output, the loop asks once
            // more, and zlib answers this when nothing is pending.
            if (rc == Z_BUF_ERROR) {
                if (zs.avail_in != 0)
                    throw CodecError(CodecErrorKind::BadStream, "zlib stream makes no progress");
                break; // zlib needs more input
            }
            // A stream that needs a preset dictionary ends here too, as none is ever supplied.
            if (rc != Z_OK) throw CodecError(CodecErrorKind::BadStream, zlibMessage("zlib stream", rc, zs));
            // With output room left over, zlib has used up all it was given.
            if (zs.avail_in == 0 && !outputFull) break;
        }
        const std::size_t consumed = piece - zs.avail_in;
        in = in.subspan(consumed);
        if (ended_ && !in.empty())
            throw CodecError(CodecErrorKind::BadStream, "zlib stream: data after the end of the stream");
    }
}

void ZlibInflater::finish() {
    // zlib reports the stream end only after the Adler-32 check, so this flag covers the trailer
    // as well.
    if (!ended_) throw CodecError(CodecErrorKind::BadStream, "zlib stream is incomplete");
}

void ZlibInflater::reserve(std::size_t bytes) {
    // Cannot wrap below zero, because produced_ never passes maxOutput_.
    const std::size_t want = std::min(bytes, maxOutput_ - produced_);
    if (out_.size() - used_ >= want) return;
    // Drop the spare room first so that growing copies only the bytes in use.
    out_.resize(used_);
    out_.resize(used_ + want);
}

void ZlibInflater::reset(std::size_t maxOutput, std::size_t keepRoom) {
    if (inflateReset(&st_->zs) != Z_OK)
        throw CodecError(CodecErrorKind::BadStream, "zlib inflater could not restart");
    // A new string gives the memory back, which clear() would not do; a kept buffer retains its
    // size and only used_ goes to 0.
    if (out_.size() > keepRoom) out_ = std::string();
    used_ = 0;
    produced_ = 0;
    maxOutput_ = maxOutput;
    ended_ = false;
}

std::string ZlibInflater::takeOutput() {
    // Cuts off the spare room. produced_ is left alone, so the limit covers the whole stream
    // however often output is taken.
    out_.resize(used_);
    used_ = 0;
    return std::exchange(out_, std::string());
}

struct ZlibDeflater::State {
    z_stream zs{};
};

ZlibDeflater::ZlibDeflater() : st_(std::make_unique<State>()) {
    // A positive window size of 15 selects the zlib header and trailer around the data, not raw
    // deflate or gzip.
    if (deflateInit2(&st_->zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CodecError(CodecErrorKind::BadStream, "zlib compressor could not start");
}

ZlibDeflater::~ZlibDeflater() { deflateEnd(&st_->zs); }

namespace {

// Appends to out whatever deflate yields for the input already set in zs, one chunk at a time.
void runDeflate(z_stream& zs, std::string& out, int flush) {
    int rc;
    do {
        const std::size_t used = out.size();
        out.resize(used + kChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = static_cast<uInt>(kChunk);
        rc = deflate(&zs, flush);
        // Trims to what was written, so out holds only compressed bytes between rounds.
        out.resize(used + (kChunk - zs.avail_out));
        if (rc == Z_STREAM_ERROR) throw CodecError(CodecErrorKind::BadStream, "zlib compressor failed");
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

} // namespace

void ZlibDeflater::feed(std::span<const std::uint8_t> in) {
    if (finished_) throw CodecError(CodecErrorKind::BadStream, "zlib compressor already finished");
    z_stream& zs = st_->zs;
    while (!in.empty()) {
        const auto piece = static_cast<uInt>(std::min<std::size_t>(in.size(), UINT_MAX));
        zs.next_in = const_cast<Bytef*>(in.data());
        zs.avail_in = piece;
        runDeflate(zs, out_, Z_NO_FLUSH);
        in = in.subspan(piece);
    }
}

void ZlibDeflater::finish() {
    // A second call does nothing, so the trailer is written once.
    if (finished_) return;
    z_stream& zs = st_->zs;
    zs.next_in = nullptr;
    zs.avail_in = 0;
    runDeflate(zs, out_, Z_FINISH);
    finished_ = true;
}

} // namespace zq
