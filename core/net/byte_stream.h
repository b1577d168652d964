#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace zq {

// The two ends of a connection's byte stream, as the frame functions see
// them. A socket implements them; tests and fuzzers use the memory ones.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads up to buf.size() bytes, blocking until at least one has arrived.
    // Returns 0 only when the stream has ended.
    virtual std::size_t read(std::span<std::uint8_t> buf) = 0;
};

class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    virtual void flush() {}
};

// Reads exactly buf.size() bytes; false when the stream ends first (the bytes
// that did arrive are in buf, their count in `got`).
bool readExactly(ByteReader& reader, std::span<std::uint8_t> buf, std::size_t& got);

// A reader over bytes the caller keeps alive. `maxPerRead` hands them out in
// small pieces, the way a socket may.
class SpanReader : public ByteReader {
public:
    explicit SpanReader(std::span<const std::uint8_t> data,
                        std::size_t maxPerRead = std::numeric_limits<std::size_t>::max());
    std::size_t read(std::span<std::uint8_t> buf) override;
    std::size_t consumed() const noexcept { return pos_; }
    std::size_t remaining() const noexcept { return data_.size() - pos_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t maxPerRead_;
    std::size_t pos_ = 0;
};

// Collects what is written; counts the write and flush calls.
class VectorWriter : public ByteWriter {
public:
    void write(std::span<const std::uint8_t> bytes) override;
    void flush() override { ++flushes_; }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    std::size_t writes() const noexcept { return writes_; }
    std::size_t flushes() const noexcept { return flushes_; }
    void clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t writes_ = 0;
    std::size_t flushes_ = 0;
};

} // namespace zq
