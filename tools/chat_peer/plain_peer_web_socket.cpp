/*
 * Fits the shared peer socket template to a bare TCP stream: the handshake ends at once, leaving
 * the error code untouched, and plain HTTP requests are served.
 */
#include "tools/chat_peer/beast_peer_web_socket.h"

namespace zq::tools {

using Plain = BeastPeerWebSocket<boost::beast::tcp_stream>;

template <>
boost::asio::awaitable<void> Plain::handshake(boost::beast::error_code&) {
    co_return;
}

template <>
bool Plain::servesPlainHttp() const {
    return true;
}

std::unique_ptr<PeerWebSocket> makePlainPeerWebSocket(boost::asio::ip::tcp::socket socket) {
    return std::make_unique<Plain>(std::move(socket));
}

} // namespace zq::tools
