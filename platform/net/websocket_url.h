#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq::net {

// "ws://host[:port]/path" or "wss://...". IPv6 literals in brackets.
struct WebSocketUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target = "/";

    static std::optional<WebSocketUrl> parse(std::string_view url);
    // host[:port] as the Host header carries it (the port only when not the default).
    std::string hostHeader() const;
};

} // namespace zq::net
