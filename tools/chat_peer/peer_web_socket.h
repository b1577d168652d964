#pragma once
// This Boost's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <memory>
#include <string>

namespace zq::tools {

// The chat peer's side of one connection, over plain TCP or TLS: the peer's
// session logic is written once against this, and each transport's Beast
// stream is compiled in a unit of its own. Every operation runs on the peer's
// thread and reports its failure in ec.
class PeerWebSocket {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    virtual ~PeerWebSocket() = default;

    // The TLS handshake; nothing on plain TCP.
    virtual boost::asio::awaitable<void> handshake(boost::beast::error_code& ec) = 0;
    // The HTTP exchange before the upgrade (or a plain request).
    virtual boost::asio::awaitable<void> readRequest(boost::beast::flat_buffer& buffer, Request& request,
                                                     boost::beast::error_code& ec) = 0;
    virtual boost::asio::awaitable<void> writeResponse(Response& response, boost::beast::error_code& ec) = 0;
    // Answers a plain HTTP request (no upgrade) and ends the connection;
    // false when the transport does not serve them (TLS).
    virtual bool servesPlainHttp() const = 0;
    virtual void shutdownSocket() = 0;

    // The WebSocket side, once the upgrade request has arrived: binary messages.
    virtual boost::asio::awaitable<void> accept(const Request& request, boost::beast::error_code& ec) = 0;
    virtual boost::asio::awaitable<void> read(boost::beast::flat_buffer& buffer,
                                              boost::beast::error_code& ec) = 0;
    virtual boost::asio::awaitable<void> writeSome(bool last, boost::asio::const_buffer bytes,
                                                   boost::beast::error_code& ec) = 0;
    virtual boost::asio::awaitable<void> close(const boost::beast::websocket::close_reason& reason,
                                               boost::beast::error_code& ec) = 0;
    // The close frame the peer received (after read failed with websocket::error::closed).
    virtual boost::beast::websocket::close_reason reason() const = 0;
    // Cuts the TCP connection at once, no close frame.
    virtual void closeSocket() = 0;
};

// The certificate and key of a TLS peer.
class TlsServerContext;
std::shared_ptr<TlsServerContext> makeTlsServerContext(const std::string& certFile,
                                                       const std::string& keyFile);

std::unique_ptr<PeerWebSocket> makePlainPeerWebSocket(boost::asio::ip::tcp::socket socket);
std::unique_ptr<PeerWebSocket> makeTlsPeerWebSocket(boost::asio::ip::tcp::socket socket,
                                                    TlsServerContext& tls);

} // namespace zq::tools
