#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zq {

enum class AddressFamily { InterNetwork, InterNetworkV6 };

const char* addressFamilyName(AddressFamily family) noexcept;

// A TCP client socket as the device's socket layer offers it: made for one
// address family, connected once, then read and written as a byte stream.
//
// Threads: Connect, Receive and Send may block; Close and Shutdown may be
// called from any other thread at any time and release every blocked call
// (a pending connect fails, a read returns the end of the stream). The file
// descriptor itself is closed only by the destructor, so no other thread can
// ever be handed a recycled descriptor by a late call.
class TcpClient {
public:
    // Raises std::system_error when the system cannot make the socket.
    explicit TcpClient(AddressFamily family);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    AddressFamily family() const noexcept { return family_; }

    // Raises std::out_of_range unless 0 <= port <= 65535 (checked before a
    // connect begins, as the device's socket layer does).
    static void CheckPort(std::int32_t port);

    // Connects to a numeric address of the client's family, or else to the
    // first address of that family the name resolves to. Blocks until the
    // connection is made (true) or has failed or been closed (false; the
    // reason is in lastError()). Only one connect per client.
    bool Connect(const std::string& host, std::int32_t port);
    std::string lastError() const;

    // True after a successful connect, until Close or Shutdown.
    bool Connected() const noexcept { return connected_.load() && !closed_.load(); }
    bool HasSocket() const noexcept { return fd_ >= 0; }

    // No coalescing of small writes.
    void SetNoDelay(bool on);
    // A limit for each blocking read; zero for none. A read that runs out of
    // time raises std::system_error (timed_out).
    void SetReceiveTimeout(std::chrono::milliseconds limit);

    // Up to buf.size() bytes, blocking until one arrives; 0 at the end of the
    // stream (also once closed). Errors raise std::system_error.
    std::size_t Receive(std::span<std::uint8_t> buf);
    // Every byte, or std::system_error.
    void Send(std::span<const std::uint8_t> bytes);

    // What a read would find now, without waiting.
    enum class ReadState { Idle, Data, Ended, Failed };
    ReadState PollRead() const;
    // Bytes that can be read without blocking.
    std::size_t Available() const;

    // Ends both directions; blocked calls return. The client stays usable
    // only for queries.
    void Shutdown();
    // Shutdown, and the client no longer reports itself connected.
    void Close();

private:
    void wake();

    AddressFamily family_;
    int fd_ = -1;
    int wakeFd_ = -1; // an eventfd that releases a pending connect
    std::atomic<bool> connected_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> connectStarted_{false};
    mutable std::atomic<int> lastErrno_{0};
};

} // namespace zq
