#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

namespace zq {

inline constexpr std::size_t kNoOutputLimit = std::numeric_limits<std::size_t>::max();

// Incremental zlib (RFC 1950) inflation into a caller-visible buffer that never
// grows past `maxOutput`: a stream that would inflate further raises
// CodecError{OutputLimit} instead of allocating. Feed the compressed bytes in
// any pieces, then finish(). Bytes after the end of the zlib stream are an
// error, since they would otherwise be silently dropped.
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
    std::string& output() noexcept { return out_; }
    std::string takeOutput() { return std::move(out_); }

private:
    struct State;
    std::unique_ptr<State> st_;
    std::string out_;
    std::size_t maxOutput_;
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
