#include "platform/net/websocket_url.h"

#include <algorithm>
#include <cctype>

namespace zq::net {

namespace {
// The prefix must be given in lower case, since only the characters of s are lowered.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
} // namespace

std::optional<WebSocketUrl> WebSocketUrl::parse(std::string_view url) {
    WebSocketUrl u;
    if (startsWithNoCase(url, "wss://")) {
        u.secure = true;
        url.remove_prefix(6);
    } else if (startsWithNoCase(url, "ws://")) {
        url.remove_prefix(5);
    } else {
        return std::nullopt;
    }
    std::size_t slash = url.find_first_of("/?");
    std::string_view authority = url.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view rest = url.substr(slash);
        u.target = rest.front() == '?' ? "/" + std::string(rest) : std::string(rest);
    }
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // "[::1]:8080" gives the host ::1 without brackets; hostHeader puts them back when it sees
        // a colon.
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        // Five digits at most also keep stoi within the range of int.
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int p = std::stoi(std::string(port));
        if (p < 1 || p > 65535) return std::nullopt;
    }
    u.host = std::string(host);
    u.port = port.empty() ? (u.secure ? "443" : "80") : std::string(port);
    return u;
}

std::string WebSocketUrl::hostHeader() const {
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (port != (secure ? "443" : "80")) h += ":" + port;
    return h;
}

} // namespace zq::net
