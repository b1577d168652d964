#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zq {

inline constexpr std::size_t kNoOutputLimit = std::numeric_limits<std::size_t>::max();

// Incremental zlib (RFC 1950) inflation with a bound on what it produces: a
// stream that would inflate past `maxOutput` bytes raises
// CodecError{OutputLimit}, having held at most that many. The output buffer
// grows geometrically as output arrives, never to more than the limit. Feed
// the compressed bytes in any pieces, then finish(). Bytes after
// the end of the zlib stream are an error, since they would otherwise be
// silently dropped.
class ZlibInflater {
public:
    explicit ZlibInflater(std::size_t maxOutput = kNoOutputLimit);
    ~ZlibInflater();
    ZlibInflater(const ZlibInflater&) = delete;
    ZlibInflater& operator=(const ZlibInflater&) = delete;

    void feed(std::span<const std::uint8_t> in);
    // Raises CodecError{BadStream} unless the stream and its Adler-32 trailer
    // arrived completely.
    void finish();

    bool ended() const noexcept { return ended_; }
    // Bytes inflated so far (taken or not); never above maxOutput.
    std::size_t produced() const noexcept { return produced_; }
    // The bytes inflated since the last take, in one text.
    std::string takeOutput();
    // The same bytes without taking them; valid until the next feed, reserve,
    // reset or take.
    std::string_view output() const noexcept { return {out_.data(), used_}; }

    // Room for `bytes` more output (never beyond the limit) made at once, for
    // callers that can guess the size: one allocation instead of a doubling
    // series.
    void reserve(std::size_t bytes);
    // Starts a new stream on the same zlib state and output buffer, so that a
    // caller inflating many streams allocates only when a stream is bigger than
    // any before it. Output not taken is dropped. A buffer of more than
    // `keepRoom` bytes is released instead of kept.
    void reset(std::size_t maxOutput, std::size_t keepRoom = kNoOutputLimit);

private:
    struct State;
    std::unique_ptr<State> st_;
    std::string out_; // [0, used_) inflated, the rest room for zlib
    std::size_t used_ = 0;
    std::size_t maxOutput_;
    std::size_t produced_ = 0;
    bool ended_ = false;
};

// Incremental zlib compression at the default level (-1) with a 15-bit window.
class ZlibDeflater {
public:
    ZlibDeflater();
    ~ZlibDeflater();
    ZlibDeflater(const ZlibDeflater&) = delete;
    ZlibDeflater& operator=(const ZlibDeflater&) = delete;

    void feed(std::span<const std::uint8_t> in);
    // Writes the last deflate block and the Adler-32 trailer.
    void finish();

    std::string& output() noexcept { return out_; }
    std::string takeOutput() { return std::move(out_); }

private:
    struct State;
    std::unique_ptr<State> st_;
    std::string out_;
    bool finished_ = false;
};

} // namespace zq
