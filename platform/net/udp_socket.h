#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zq {

// An IPv4 datagram socket as the device's socket layer offers it: bound once
// to a numeric address, then read datagram by datagram on one thread while
// any other thread may close it.
//
// Threads: Receive blocks; Close may be called from any thread at any time
// and releases a blocked Receive. The descriptors are closed only by the
// destructor, so a late call never reaches a recycled descriptor.
class UdpSocket {
public:
    // Raises std::system_error when the system cannot make the socket.
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to a numeric IPv4 address ("127.0.0.1", "0.0.0.0") and a port (0:
    // any free one). False, with the reason in lastError(), when it cannot.
    bool Bind(const std::string& address, std::int32_t port);
    std::int32_t boundPort() const noexcept { return port_; }
    std::string lastError() const;

    struct Datagram {
        // The datagram's real length, also when it was longer than the buffer
        // (then only the buffer's length was kept).
        std::size_t length = 0;
        std::string sender; // "a.b.c.d:port"
    };
    // Waits for one datagram; none once the socket is closed.
    std::optional<Datagram> Receive(std::span<std::uint8_t> buf);
    // One datagram to a numeric IPv4 address; false when it could not be sent.
    bool SendTo(const std::string& address, std::int32_t port, std::span<const std::uint8_t> bytes);

    void Close() noexcept;
    bool closed() const noexcept { return closed_.load(); }

private:
    int fd_ = -1;
    int wake_ = -1; // eventfd that Close signals
    std::int32_t port_ = 0;
    std::atomic<bool> closed_{false};
    std::string error_;
};

} // namespace zq
