#include "platform/net/websocket_message_joiner.h"

#include <cstdlib>
#include <vector>

// Input: a sequence of pieces, each a length byte (top bit: last piece)
// followed by that many bytes. The joined message must equal the pieces
// concatenated, and never exceed the cap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kCap = 300;
    zq::net::WebSocketMessageJoiner joiner(kCap);
    std::vector<std::uint8_t> expected;
    std::size_t i = 0;
    while (i < size) {
        bool last = data[i] & 0x80;
        std::size_t n = data[i] & 0x7F;
        ++i;
        if (n > size - i) n = size - i;
        std::span<const std::uint8_t> piece(data + i, n);
        i += n;
        expected.insert(expected.end(), piece.begin(), piece.end());
        auto r = joiner.append(piece, last);
        if (r == zq::net::WebSocketMessageJoiner::Result::TooLarge) {
            if (expected.size() <= kCap) std::abort();
            expected.clear();
        } else if (r == zq::net::WebSocketMessageJoiner::Result::Complete) {
            if (joiner.message() != expected || expected.size() > kCap) std::abort();
            expected.clear();
        } else if (joiner.pendingBytes() != expected.size()) {
            std::abort();
        }
    }
    return 0;
}
