#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zq::net {

// Joins the pieces of one WebSocket message as they are read. A message that
// grows past the cap is refused: the caller treats the connection as lost,
// since the rest of that message cannot be skipped safely.
class WebSocketMessageJoiner {
public:
    enum class Result { Partial, Complete, TooLarge };

    explicit WebSocketMessageJoiner(std::size_t maxMessageBytes, std::size_t initialCapacity = 1024);

    // Appends one piece; `last` marks the end of the message. After Complete
    // the joined bytes are in message() until the next append.
    Result append(std::span<const std::uint8_t> piece, bool last);

    const std::vector<std::uint8_t>& message() const { return message_; }
    std::size_t pendingBytes() const { return pending_.size(); }
    void clear();

private:
    std::size_t max_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> message_;
};

} // namespace zq::net
