/*
 * Turns a host name into address texts by walking the list getaddrinfo returns and keeping the
 * IPv4 and IPv6 entries. A failed lookup and an empty host both give an empty vector, so callers
 * cannot tell them apart.
 */
#include "platform/net/dns.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

namespace zq {

std::vector<HostAddress> Dns::GetHostAddresses(const std::string& host) {
    std::vector<HostAddress> out;
    if (host.empty()) return out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One socket type is asked for; otherwise the resolver may list each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    // On failure there is no list to free.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0) return out;
    for (addrinfo* a = res; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        HostAddress h;
        if (a->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
            h.family = AddressFamily::InterNetwork;
        } else if (a->ai_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, text, sizeof text);
            h.family = AddressFamily::InterNetworkV6;
        } else {
            continue;
        }
        h.text = text;
        const bool seen =
            std::any_of(out.begin(), out.end(), [&](const HostAddress& o) { return o.text == h.text; });
        if (!seen) out.push_back(std::move(h));
    }
    freeaddrinfo(res);
    return out;
}

} // namespace zq
