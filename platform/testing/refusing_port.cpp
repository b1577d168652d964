/*
 * Binds a loopback TCP socket to a port the system picks and holds it until destruction.
 */
#include "platform/testing/refusing_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zq::test_support {

RefusingPort::RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "RefusingPort: socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The zeroed address asks for port 0, meaning any free port; getsockname then writes the
    // chosen one into a.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        // Saved first because close may change errno; the destructor does not run when the
        // constructor throws.
        const int e = errno;
        ::close(fd_);
        throw std::system_error(e, std::generic_category(), "RefusingPort: bind");
    }
    port_ = ntohs(a.sin_port);
}

RefusingPort::~RefusingPort() { ::close(fd_); }

} // namespace zq::test_support
