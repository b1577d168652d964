/*
 * Sends real datagrams over loopback to check what a receive reports, how closing ends it and
 * which addresses are refused. Binding to port 0 lets the system pick free ports, and the tests
 * read the choice back through boundPort. The close test runs Receive on a second thread, since
 * that call blocks.
 */
#include "platform/net/udp_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace zq {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(UdpSocket, ReceivesDatagramsWithTheirSenderAndWholeLength) {
    UdpSocket rx, tx;
    ASSERT_TRUE(rx.Bind("127.0.0.1", 0)) << rx.lastError();
    ASSERT_TRUE(tx.Bind("127.0.0.1", 0));
    ASSERT_GT(rx.boundPort(), 0);
    ASSERT_TRUE(tx.SendTo("127.0.0.1", rx.boundPort(), bytesOf("hello")));
    const std::string big(3000, 'x');
    ASSERT_TRUE(tx.SendTo("127.0.0.1", rx.boundPort(), bytesOf(big)));

    // Holds "hello" but only the first 1024 of the 3000 bytes; the length must still come back as
    // 3000.
    std::vector<std::uint8_t> buf(1024);
    auto first = rx.Receive(buf);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->length, 5u);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + 5), "hello");
    EXPECT_EQ(first->sender, "127.0.0.1:" + std::to_string(tx.boundPort()));
    auto second = rx.Receive(buf);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->length, 3000u) << "the real length of a datagram longer than the buffer";
}

TEST(UdpSocket, CloseFromAnotherThreadReleasesABlockedReceive) {
    UdpSocket rx;
    ASSERT_TRUE(rx.Bind("127.0.0.1", 0));
    std::vector<std::uint8_t> buf(64);
    bool ended = false;
    std::thread reader([&] { ended = !rx.Receive(buf).has_value(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rx.Close();
    rx.Close(); // twice is harmless
    reader.join();
    // Read only after join, which makes the plain bool written by the reader thread visible here.
    EXPECT_TRUE(ended);
    EXPECT_FALSE(rx.Receive(buf)) << "a closed socket gives nothing";
}

TEST(UdpSocket, RefusesAddressesThatAreNotNumericIpv4) {
    UdpSocket s;
    EXPECT_FALSE(s.Bind("localhost", 0));
    EXPECT_NE(s.lastError().find("not a numeric IPv4 address"), std::string::npos);
    EXPECT_FALSE(s.SendTo("example", 1, bytesOf("x")));
    // Out of range: cut to 16 bits, 70000 would wrap to port 4464.
    EXPECT_FALSE(s.Bind("127.0.0.1", 70000));
}

} // namespace
} // namespace zq
