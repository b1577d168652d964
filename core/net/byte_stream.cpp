/*
 * Moves bytes between streams and memory, with readExactly joining short reads until the buffer is
 * full or the stream ends.
 */
#include "core/net/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace zq {

bool readExactly(ByteReader& reader, std::span<std::uint8_t> buf, std::size_t& got) {
    got = 0;
    // Eight bytes in pieces of three arrive as 3, 3, 2; an empty buffer succeeds without a read.
    while (got < buf.size()) {
        const std::size_t n = reader.read(buf.subspan(got));
        if (n == 0) return false;
        got += n;
    }
    return true;
}

// A maxPerRead of 0 becomes 1, since a read returning 0 would look like the stream's end.
SpanReader::SpanReader(std::span<const std::uint8_t> data, std::size_t maxPerRead)
    : data_(data), maxPerRead_(std::max<std::size_t>(maxPerRead, 1)) {}

std::size_t SpanReader::read(std::span<std::uint8_t> buf) {
    const std::size_t n = std::min({buf.size(), remaining(), maxPerRead_});
    if (n > 0) std::memcpy(buf.data(), data_.data() + pos_, n);
    pos_ += n;
    return n;
}

void VectorWriter::write(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    ++writes_;
}

} // namespace zq
