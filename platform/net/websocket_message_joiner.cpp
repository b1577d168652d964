/*
 * Gathers pieces in pending_ and, when a message ends, swaps it with message_, so both buffers
 * keep their capacity for the next message.
 */
#include "platform/net/websocket_message_joiner.h"

namespace zq::net {

WebSocketMessageJoiner::WebSocketMessageJoiner(std::size_t maxMessageBytes, std::size_t initialCapacity)
    : max_(maxMessageBytes) {
    pending_.reserve(initialCapacity < maxMessageBytes ? initialCapacity : maxMessageBytes);
}

WebSocketMessageJoiner::Result WebSocketMessageJoiner::append(std::span<const std::uint8_t> piece,
                                                              bool last) {
    // pending_ stays within max_, so the subtraction cannot wrap: with a cap of 10 and 8 pending,
    // 3 more bytes are refused.
    if (piece.size() > max_ - pending_.size()) {
        clear();
        return Result::TooLarge;
    }
    pending_.insert(pending_.end(), piece.begin(), piece.end());
    if (!last) return Result::Partial;
    message_.swap(pending_);
    pending_.clear();
    return Result::Complete;
}

void WebSocketMessageJoiner::clear() {
    pending_.clear();
    message_.clear();
}

} // namespace zq::net
