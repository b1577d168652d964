/*
 * Checks that message pieces are joined in order until the one flagged as last, and that a message
 * growing past the cap is refused. Each append answers Partial, Complete or TooLarge, and
 * pendingBytes shows what is still held for an unfinished message. The joined bytes are read
 * through message() after Complete.
 */
#include "platform/net/websocket_message_joiner.h"

#include <gtest/gtest.h>

namespace zq::net {
namespace {

using Result = WebSocketMessageJoiner::Result;

TEST(WebSocketMessageJoiner, JoinsPiecesUntilTheLast) {
    WebSocketMessageJoiner j(4000);
    std::vector<std::uint8_t> all(3000);
    // Values wrap at 256 and neighbours differ, so a piece shifted by one byte would show in the
    // comparison.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7);
    std::span<const std::uint8_t> s(all);
    EXPECT_EQ(j.append(s.subspan(0, 1024), false), Result::Partial);
    EXPECT_EQ(j.append(s.subspan(1024, 1024), false), Result::Partial);
    EXPECT_EQ(j.append(s.subspan(2048, 952), true), Result::Complete);
    EXPECT_EQ(j.message(), all);
    EXPECT_EQ(j.pendingBytes(), 0u);
    // The next message starts empty; an empty message is a message.
    EXPECT_EQ(j.append({}, true), Result::Complete);
    EXPECT_TRUE(j.message().empty());
}

TEST(WebSocketMessageJoiner, RefusesPastTheCap) {
    struct Case {
        std::size_t cap;
        std::vector<std::size_t> pieces;
        Result last;
    };
    // The cap is inclusive and counts the whole message: 5 + 5 fits in 10, 5 + 6 does not. A cap
    // of 0 still admits an empty message.
    const std::vector<Case> cases = {
        {10, {10}, Result::Complete}, {10, {5, 5}, Result::Complete}, {10, {5, 6}, Result::TooLarge},
        {10, {11}, Result::TooLarge}, {0, {0}, Result::Complete},
    };
    for (const auto& c : cases) {
        WebSocketMessageJoiner j(c.cap);
        Result r = Result::Partial;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            std::vector<std::uint8_t> piece(c.pieces[i], 1);
            r = j.append(piece, i + 1 == c.pieces.size());
        }
        EXPECT_EQ(r, c.last) << c.cap;
        if (r == Result::TooLarge) {
            EXPECT_EQ(j.pendingBytes(), 0u);
        }
    }
}

} // namespace
} // namespace zq::net
