/*
 * Implements a blocking UDP socket whose receive can be ended from another thread. Receive polls
 * two descriptors, the socket and an eventfd; Close sets a flag and then signals the eventfd. Bind
 * and SendTo share one address conversion that does no name lookup.
 */
#include "platform/net/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace zq {

namespace {

bool toAddress(const std::string& address, std::int32_t port, sockaddr_in& out) {
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    // Checked before the cast below, which would turn 65536 into port 0.
    if (port < 0 || port > 65535) return false;
    out.sin_port = htons(static_cast<std::uint16_t>(port));
    return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

} // namespace

UdpSocket::UdpSocket() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "udp socket");
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        // Saved first, since close may overwrite errno. The descriptor is closed by hand because
        // the destructor does not run when a constructor throws.
        const int e = errno;
        ::close(fd_);
        throw std::system_error(e, std::generic_category(), "udp socket wake-up");
    }
}

UdpSocket::~UdpSocket() {
    // Wakes a blocked Receive but does not wait for it, so the reading thread must have returned
    // before the object is destroyed.
    Close();
    ::close(fd_);
    ::close(wake_);
}

bool UdpSocket::Bind(const std::string& address, std::int32_t port) {
    sockaddr_in a;
    if (!toAddress(address, port, a)) {
        error_ = "\"" + address + ":" + std::to_string(port) + "\" is not a numeric IPv4 address and port";
        return false;
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof a;
    // Asks the system for the port, because after binding to port 0 only the system knows which
    // one was chosen.
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) port_ = ntohs(a.sin_port);
    return true;
}

std::string UdpSocket::lastError() const { return error_; }

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::span<std::uint8_t> buf) {
    for (;;) {
        if (closed_.load()) return std::nullopt;
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // Closing wins over data: datagrams still queued are not delivered. The eventfd is never
        // read, so it stays signalled.
        if (closed_.load() || (fds[1].revents & POLLIN)) return std::nullopt;
        if (!(fds[0].revents & POLLIN)) continue;
        sockaddr_in from;
        socklen_t len = sizeof from;
        // MSG_TRUNC: the datagram's whole length, so an oversized one is seen as such.
        const ssize_t n = ::recvfrom(fd_, buf.data(), buf.size(), MSG_TRUNC | MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0) {
            // A datagram can vanish between poll and recvfrom, for instance on a bad checksum.
            // MSG_DONTWAIT then returns here and the loop polls again, instead of blocking where
            // Close could not wake it.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return std::nullopt;
        }
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        // The length can exceed buf.size(), so callers must compare the two before using it to
        // index the buffer.
        return Datagram{static_cast<std::size_t>(n),
                        std::string(ip) + ":" + std::to_string(ntohs(from.sin_port))};
    }
}

bool UdpSocket::SendTo(const std::string& address, std::int32_t port, std::span<const std::uint8_t> bytes) {
    sockaddr_in a;
    if (!toAddress(address, port, a)) return false;
    const ssize_t n = ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // An empty span sends an empty datagram and counts as success, as 0 equals 0.
    return n == static_cast<ssize_t>(bytes.size());
}

void UdpSocket::Close() noexcept {
    // Only the first call goes on to signal. The flag is set before the write, so a woken reader
    // already sees it.
    if (closed_.exchange(true)) return;
    // An eventfd takes an 8-byte integer and adds it to its counter; any count above zero makes it
    // readable.
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wake_, &one, sizeof one);
}

} // namespace zq
