#pragma once
#include "platform/net/tcp_client.h"

#include <string>
#include <vector>

namespace zq {

struct HostAddress {
    std::string text; // numeric form, e.g. "127.0.0.1" or "::1"
    AddressFamily family = AddressFamily::InterNetwork;
};

// The system's name lookup (blocking).
class Dns {
public:
    // Every IPv4 and IPv6 address of a host name or numeric address, in the
    // order the resolver gives them, each once; empty when it cannot be
    // resolved.
    static std::vector<HostAddress> GetHostAddresses(const std::string& host);
};

} // namespace zq
