#pragma once

namespace zq::test_support {

// A loopback TCP port that nothing listens on for as long as the object
// lives: the socket is bound but never listens, so connects to it are
// refused, and no other program on the machine can take the port meanwhile,
// as it could one that was merely opened and closed again.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace zq::test_support
