/*
 * Exercises the TCP client against real loopback sockets, and the name lookup beside it. A small
 * listener takes a port chosen by the system, the client connects to it, and the test accepts the
 * other end to play the peer with plain socket calls. Waits are polled or given short pauses
 * because data and closing reach the client with a delay, even on loopback.
 */
#include "platform/net/dns.h"
#include "platform/net/tcp_client.h"
#include "platform/testing/refusing_port.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace zq {
namespace {

// A plain listening socket on the loopback address of one family.
struct Listener {
    // The listener owns this descriptor and closes it at the end of its scope. Sockets returned by
    // accept are separate, and each test closes its own.
    int fd = -1;
    int port = 0;
    explicit Listener(int domain = AF_INET) {
        fd = ::socket(domain, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (domain == AF_INET) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            // The port stays 0 from the zeroed struct, which asks the system for a free one.
            // getsockname then reads back the port that was chosen, so tests running side by side
            // do not collide.
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            socklen_t len = sizeof a;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
            port = ntohs(a.sin_port);
        } else {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_addr = in6addr_loopback;
            ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            socklen_t len = sizeof a;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
            port = ntohs(a.sin6_port);
        }
        ::listen(fd, 4);
    }
    ~Listener() { ::close(fd); }
};

TEST(TcpClient, ConnectsSendsAndReadsBothFamilies) {
    struct Case {
        int domain;
        AddressFamily family;
        const char* host;
    };
    for (const Case c : {Case{AF_INET, AddressFamily::InterNetwork, "127.0.0.1"},
                         Case{AF_INET6, AddressFamily::InterNetworkV6, "::1"},
                         Case{AF_INET, AddressFamily::InterNetwork, "localhost"}}) {
        SCOPED_TRACE(c.host);
        Listener l(c.domain);
        TcpClient client(c.family);
        EXPECT_FALSE(client.Connected());
        ASSERT_TRUE(client.Connect(c.host, l.port)) << client.lastError();
        EXPECT_TRUE(client.Connected());
        // Connect can succeed before accept is called, since the system completes the connection
        // in the listen queue. One thread can therefore play both sides.
        const int peer = ::accept(l.fd, nullptr, nullptr);
        ASSERT_GE(peer, 0);
        EXPECT_EQ(client.PollRead(), TcpClient::ReadState::Idle);
        // The loop that follows waits for all three bytes, as a stream may deliver them late or in
        // pieces and a single Receive would then return fewer.
        ASSERT_EQ(::send(peer, "abc", 3, 0), 3);
        while (client.Available() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(client.PollRead(), TcpClient::ReadState::Data);
        std::array<std::uint8_t, 8> buf{};
        // The buffer has room for 8, yet the read returns the 3 bytes present and does not wait
        // for it to fill.
        EXPECT_EQ(client.Receive(buf), 3u);
        const std::array<std::uint8_t, 2> out{'x', 'y'};
        client.Send(out);
        char got[2] = {};
        // MSG_WAITALL keeps the call waiting for both bytes, even if they arrive apart.
        EXPECT_EQ(::recv(peer, got, 2, MSG_WAITALL), 2);
        EXPECT_EQ(std::string(got, 2), "xy");
        ::close(peer);
        // The peer's end reads as the end of the stream, not as data.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client.PollRead() == TcpClient::ReadState::Idle && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(client.PollRead(), TcpClient::ReadState::Ended);
    }
}

TEST(TcpClient, RefusedAndBadPortAndNameFail) {
    test_support::RefusingPort nobody;
    TcpClient refused(AddressFamily::InterNetwork);
    EXPECT_FALSE(refused.Connect("127.0.0.1", nobody.port()));
    EXPECT_FALSE(refused.Connected());
    EXPECT_FALSE(refused.lastError().empty());

    EXPECT_THROW(TcpClient::CheckPort(65536), std::out_of_range);
    EXPECT_THROW(TcpClient::CheckPort(-1), std::out_of_range);
    EXPECT_NO_THROW(TcpClient::CheckPort(0));

    // A client allows only one connect, so each failure gets its own. Here the address is valid
    // but belongs to the other family.
    TcpClient wrongFamily(AddressFamily::InterNetwork);
    EXPECT_FALSE(wrongFamily.Connect("::1", 1));
    TcpClient noName(AddressFamily::InterNetwork);
    EXPECT_FALSE(noName.Connect("no-such-host.invalid", 1));
}

TEST(TcpClient, CloseReleasesABlockedRead) {
    Listener l;
    TcpClient client(AddressFamily::InterNetwork);
    ASSERT_TRUE(client.Connect("127.0.0.1", l.port));
    const int peer = ::accept(l.fd, nullptr, nullptr);
    auto reader = std::async(std::launch::async, [&] {
        std::array<std::uint8_t, 4> buf{};
        return client.Receive(buf);
    });
    // Gives the reader time to block. If it starts later, the result is the same, because a read
    // on a closed client returns 0 too.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    client.Close();
    EXPECT_EQ(reader.get(), 0u);
    EXPECT_FALSE(client.Connected());
    ::close(peer);
}

TEST(TcpClient, ReceiveTimeoutRaises) {
    Listener l;
    TcpClient client(AddressFamily::InterNetwork);
    ASSERT_TRUE(client.Connect("127.0.0.1", l.port));
    const int peer = ::accept(l.fd, nullptr, nullptr);
    // The peer stays open and silent, so only the time limit can end the read. It must throw,
    // since 0 would mean the end of the stream.
    client.SetReceiveTimeout(std::chrono::milliseconds(30));
    std::array<std::uint8_t, 4> buf{};
    EXPECT_THROW(client.Receive(buf), std::system_error);
    ::close(peer);
}

TEST(Dns, ResolvesNumericAndLocalNames) {
    auto v4 = Dns::GetHostAddresses("127.0.0.1");
    ASSERT_EQ(v4.size(), 1u);
    EXPECT_EQ(v4[0].text, "127.0.0.1");
    EXPECT_EQ(v4[0].family, AddressFamily::InterNetwork);
    auto v6 = Dns::GetHostAddresses("::1");
    ASSERT_EQ(v6.size(), 1u);
    EXPECT_EQ(v6[0].family, AddressFamily::InterNetworkV6);
    EXPECT_FALSE(Dns::GetHostAddresses("localhost").empty());
    // A failed lookup is reported as an empty list, not as an exception.
    EXPECT_TRUE(Dns::GetHostAddresses("no-such-host.invalid").empty());
    EXPECT_TRUE(Dns::GetHostAddresses("").empty());
}

} // namespace
} // namespace zq
