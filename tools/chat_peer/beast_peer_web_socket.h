/*
 * Carries one server-side connection over a transport chosen by the template argument. The calls
 * follow the life of the connection: handshake, then readRequest, then either writeResponse or
 * accept, and after accept the WebSocket reads, writes and close. Everything before the upgrade
 * goes straight to next_, and ws_ frames messages over that same stream. Failures come back
 * through the caller's error code.
 */
#pragma once
// For plain_peer_web_socket.cpp and tls_peer_web_socket.cpp only: each
// instantiates this template for its transport.
#include "tools/chat_peer/peer_web_socket.h"

#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace zq::tools {

// Next is beast::tcp_stream or a TLS stream over one; the session's
// WebSocket stream is layered on it by reference, as the HTTP exchange
// before the upgrade uses it directly.
template <class Next>
class BeastPeerWebSocket final : public PeerWebSocket {
public:
    template <class... Args>
    explicit BeastPeerWebSocket(Args&&... args) : next_(std::forward<Args>(args)...), ws_(next_) {}

    // Defined by each transport's unit.
    boost::asio::awaitable<void> handshake(boost::beast::error_code& ec) override;
    boost::asio::awaitable<void> readRequest(boost::beast::flat_buffer& buffer, Request& request,
                                             boost::beast::error_code& ec) override {
        // The request is read here and not by ws_, because the caller looks at its headers before
        // it chooses between an upgrade and an HTTP answer.
        co_await boost::beast::http::async_read(next_, buffer, request, token(ec));
    }
    boost::asio::awaitable<void> writeResponse(Response& response, boost::beast::error_code& ec) override {
        co_await boost::beast::http::async_write(next_, response, token(ec));
    }
    bool servesPlainHttp() const override;
    void shutdownSocket() override {
        boost::beast::error_code ignored;
        boost::beast::get_lowest_layer(next_).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both,
                                                                ignored);
    }

    boost::asio::awaitable<void> accept(const Request& request, boost::beast::error_code& ec) override {
        // The upgrade request has already left the stream, so it is handed over parsed instead of
        // being read again.
        co_await ws_.async_accept(request, token(ec));
        // Beast sends text frames by default, which must hold UTF-8; serialized protobuf bytes
        // need not.
        ws_.binary(true);
    }
    boost::asio::awaitable<void> read(boost::beast::flat_buffer& buffer,
                                      boost::beast::error_code& ec) override {
        co_await ws_.async_read(buffer, token(ec));
    }
    boost::asio::awaitable<void> writeSome(bool last, boost::asio::const_buffer bytes,
                                           boost::beast::error_code& ec) override {
        // Sends one frame; only the frame with last set ends the message.
        co_await ws_.async_write_some(last, bytes, token(ec));
    }
    boost::asio::awaitable<void> close(const boost::beast::websocket::close_reason& reason,
                                       boost::beast::error_code& ec) override {
        co_await ws_.async_close(reason, token(ec));
    }
    boost::beast::websocket::close_reason reason() const override { return ws_.reason(); }
    void closeSocket() override {
        boost::beast::error_code ignored;
        // Closing makes operations pending on the socket finish with an error, which is how a
        // waiting read gets to end.
        boost::beast::get_lowest_layer(next_).socket().close(ignored);
    }

    Next& next() { return next_; }
    // Makes an awaited operation store its error in ec instead of throwing, so ec must outlive the
    // operation.
    static auto token(boost::beast::error_code& ec) {
        return boost::asio::redirect_error(boost::asio::use_awaitable, ec);
    }

private:
    // Must stay declared before ws_, which holds a reference to it: it is built first and
    // destroyed last.
    Next next_;
    boost::beast::websocket::stream<Next&> ws_;
};

} // namespace zq::tools
