/*
 * A blocking TCP connection that another thread can interrupt. Connect makes a single attempt,
 * waiting on the socket and on an eventfd together, so Shutdown can end that wait by writing to
 * the eventfd. Afterwards Receive and Send block on the socket and report failures by throwing,
 * whereas Connect and PollRead report them by return value and lastErrno_. Shutdown and Close only
 * stop traffic; both descriptors stay open until the destructor, so their numbers cannot be reused
 * while another thread is still inside a call.
 */
#include "platform/net/tcp_client.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace zq {

namespace {

[[noreturn]] void throwErrno(int err, const char* what) {
    throw std::system_error(err, std::generic_category(), what);
}

int domainOf(AddressFamily f) { return f == AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET; }

// Fills `out` with the address of host:port in the given family.
bool resolve(const std::string& host, std::int32_t port, int domain, sockaddr_storage& out, socklen_t& len) {
    std::memset(&out, 0, sizeof out);
    if (domain == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&out);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<std::uint16_t>(port));
        // A numeric address is taken directly, and only other text goes on to a name lookup.
        if (inet_pton(AF_INET, host.c_str(), &a->sin_addr) == 1) {
            len = sizeof(sockaddr_in);
            return true;
        }
    } else {
        auto* a = reinterpret_cast<sockaddr_in6*>(&out);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<std::uint16_t>(port));
        if (inet_pton(AF_INET6, host.c_str(), &a->sin6_addr) == 1) {
            len = sizeof(sockaddr_in6);
            return true;
        }
    }
    addrinfo hints{};
    hints.ai_family = domain;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    // Only the first result is used. The copy overwrites the port set earlier, and the lookup was
    // given no service, so the port has to be written again below.
    std::memcpy(&out, res->ai_addr, res->ai_addrlen);
    len = res->ai_addrlen;
    freeaddrinfo(res);
    if (domain == AF_INET)
        reinterpret_cast<sockaddr_in*>(&out)->sin_port = htons(static_cast<std::uint16_t>(port));
    else reinterpret_cast<sockaddr_in6*>(&out)->sin6_port = htons(static_cast<std::uint16_t>(port));
    return true;
}

} // namespace

const char* addressFamilyName(AddressFamily family) noexcept {
    return family == AddressFamily::InterNetworkV6 ? "InterNetworkV6" : "InterNetwork";
}

TcpClient::TcpClient(AddressFamily family) : family_(family) {
    fd_ = ::socket(domainOf(family), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throwErrno(errno, "socket");
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        // Saved first because close may change errno. The destructor does not run when a
        // constructor throws, so the socket must be closed here.
        const int err = errno;
        ::close(fd_);
        throwErrno(err, "eventfd");
    }
}

TcpClient::~TcpClient() {
    if (fd_ >= 0) ::close(fd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void TcpClient::CheckPort(std::int32_t port) {
    // Port 0 passes. Connect calls this first, so a bad port throws and does not use up the single
    // attempt.
    if (port < 0 || port > 65535)
        throw std::out_of_range("port " + std::to_string(port) + " is out of range");
}

bool TcpClient::Connect(const std::string& host, std::int32_t port) {
    CheckPort(port);
    // The atomic exchange lets one caller through, even if two arrive together. The flag is never
    // cleared, so a failed attempt also needs a new object for the next try.
    if (connectStarted_.exchange(true)) {
        lastErrno_ = EISCONN;
        return false;
    }
    if (closed_) {
        lastErrno_ = ECANCELED;
        return false;
    }
    sockaddr_storage addr;
    socklen_t len = 0;
    if (!resolve(host, port, domainOf(family_), addr, len)) {
        lastErrno_ = EHOSTUNREACH;
        return false;
    }
    // Non-blocking mode makes connect return EINPROGRESS, so the wait can happen in poll, where
    // the wake descriptor is watched as well. The old flags are kept for restoring blocking mode
    // after success.
    const int flags = ::fcntl(fd_, F_GETFL);
    ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), len);
    if (rc != 0 && errno != EINPROGRESS) {
        lastErrno_ = errno;
        return false;
    }
    if (rc != 0) {
        pollfd p[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        for (;;) {
            // No time limit is set here: the wait ends when the system settles the connect or when
            // wake is called.
            rc = ::poll(p, 2, -1);
            if (rc < 0 && errno == EINTR) continue;
            break;
        }
        if (rc < 0) {
            lastErrno_ = errno;
            return false;
        }
        // Checked before the socket's own result, because shutting down the socket can make it
        // ready too and the cause should read as cancelled.
        if (closed_ || (p[1].revents & POLLIN)) {
            lastErrno_ = ECANCELED;
            return false;
        }
        // The socket becomes writable on failure as well as on success; SO_ERROR tells which it
        // was.
        int err = 0;
        socklen_t elen = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &elen);
        if (err != 0) {
            lastErrno_ = err;
            return false;
        }
    }
    ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    connected_ = true;
    // A Close that came while the connect completed must still win.
    return !closed_;
}

std::string TcpClient::lastError() const {
    const int e = lastErrno_;
    return e == 0 ? std::string() : std::generic_category().message(e);
}

void TcpClient::SetNoDelay(bool on) {
    int v = on ? 1 : 0;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v);
}

void TcpClient::SetReceiveTimeout(std::chrono::milliseconds limit) {
    // Splits the limit into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. A zero
    // limit means waiting without end.
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

std::size_t TcpClient::Receive(std::span<std::uint8_t> buf) {
    // With a non-empty buffer, a return of 0 means the peer has ended its stream. An empty buffer
    // returns 0 as well, so callers must not read that as the end.
    if (buf.empty()) return 0;
    for (;;) {
        const ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        // On a blocking socket this error means the receive timeout ran out, so it is reported as
        // ETIMEDOUT.
        if (errno == EAGAIN || errno == EWOULDBLOCK) throwErrno(ETIMEDOUT, "receive");
        throwErrno(errno, "receive");
    }
}

void TcpClient::Send(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One send may take only part of the data, so the loop goes on from `done`. MSG_NOSIGNAL
        // turns a closed connection into an EPIPE error instead of a SIGPIPE, which would by
        // default end the process. If this throws, part of the data may already have gone out.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno(errno, "send");
        }
        done += static_cast<std::size_t>(n);
    }
}

TcpClient::ReadState TcpClient::PollRead() const {
    pollfd p{fd_, POLLIN, 0};
    int rc;
    do {
        // A zero timeout makes this a look at the current state, not a wait.
        rc = ::poll(&p, 1, 0);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return ReadState::Failed;
    if (rc == 0) return ReadState::Idle;
    if (p.revents & POLLIN) {
        if (Available() > 0) return ReadState::Data;
        // Readable with nothing to read: the peer's end of the stream, or an
        // error pending on the socket.
        std::uint8_t b;
        // MSG_PEEK leaves the byte for the next Receive, and MSG_DONTWAIT keeps this from blocking
        // on a socket that is in blocking mode.
        const ssize_t n = ::recv(fd_, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) return ReadState::Data;
        if (n == 0) return ReadState::Ended;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return ReadState::Idle;
        lastErrno_ = errno;
        return ReadState::Failed;
    }
    if (p.revents & POLLERR) {
        int err = 0;
        socklen_t elen = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &elen);
        lastErrno_ = err;
        return ReadState::Failed;
    }
    if (p.revents & (POLLHUP | POLLRDHUP)) return ReadState::Ended;
    return ReadState::Idle;
}

std::size_t TcpClient::Available() const {
    int n = 0;
    // A failed query counts as nothing available; PollRead then settles the matter with its peek.
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

void TcpClient::wake() {
    const std::uint64_t one = 1;
    // Nothing here reads the eventfd back, so it stays readable and a wake that comes before
    // Connect reaches its poll is not lost.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void TcpClient::Shutdown() {
    // Set before the wake, so a Connect that is woken finds the flag already true. The socket
    // shutdown also releases threads blocked in Receive or Send.
    closed_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    wake();
}

void TcpClient::Close() { Shutdown(); }

} // namespace zq
