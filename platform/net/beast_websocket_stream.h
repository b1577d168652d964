/*
 * Drives one WebSocket connection as a chain of asynchronous steps: open resolves the host,
 * connects TCP, lets the transport do its own handshake and ends in upgrade, which sends the HTTP
 * upgrade request. Each step starts the next from its completion handler, and a failure ends the
 * chain by passing a text to done. Once connected, readSome, write and close each wrap one Beast
 * operation, keepAlive replaces the timeouts used while connecting, and shutdown drops the socket
 * without a closing handshake.
 */
#pragma once
// For plain_websocket_stream.cpp and tls_websocket_stream.cpp only: each
// instantiates this template for its transport, so that no other unit
// compiles Beast's WebSocket templates.
#include "platform/net/websocket_stream.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <memory>
#include <string>
#include <type_traits>

namespace zq::net {

// An error as the client reports it: the message, the transport's own detail
// (OpenSSL's text of a TLS failure), the category and the value.
std::string describeError(const boost::beast::error_code& ec, const std::string& detail = {});

// Ws is a Beast websocket stream over beast::tcp_stream, or over a TLS stream
// of one; Transport supplies what differs: the handshake after the TCP
// connect (transport.handshake(ws, host, done)) and the error texts
// (transport.describe(ec)).
// Every pending operation holds the stream: a client that has moved on to a
// new connection (or is being destroyed) lets go of it, and its last
// completions, aborted, still find it whole.
template <class Ws, class Transport>
class BeastWebSocketStream final : public WebSocketStream,
                                   public std::enable_shared_from_this<BeastWebSocketStream<Ws, Transport>> {
public:
    // The object must be owned by a shared_ptr before open is called: the operations use
    // shared_from_this, which throws otherwise.
    template <class... Args>
    explicit BeastWebSocketStream(boost::asio::io_context& ioc, Transport transport, Args&&... args)
        : resolver_(ioc), ws_(std::forward<Args>(args)...), transport_(std::move(transport)) {}

    void open(const WebSocketUrl& url, const Headers& headers, std::chrono::milliseconds handshakeTimeout,
              std::size_t maxMessageBytes, Done done) override {
        namespace beast = boost::beast;
        namespace websocket = boost::beast::websocket;
        using tcp = boost::asio::ip::tcp;
        // Kept as a member because the handshake and upgrade steps read it after open has
        // returned.
        url_ = url;
        ws_.read_message_max(maxMessageBytes);
        ws_.auto_fragment(false);
        ws_.binary(true);
        // Headers are captured by value since the decorator runs when the upgrade request is
        // built, after open has returned; insert keeps repeated names as separate fields.
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& req) {
            for (const auto& [name, value] : headers) req.insert(name, value);
        }));
        websocket::stream_base::timeout t{};
        t.handshake_timeout = handshakeTimeout;
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws_.set_option(t);
        // On each path done is called once: an error returns at its own stage, and success is
        // reported by upgrade alone.
        resolver_.async_resolve(url_.host, url_.port,
                                [this, self = this->shared_from_this(),
                                 done](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return done("resolve failed: " + transport_.describe(ec));
                                    beast::get_lowest_layer(ws_).async_connect(
                                        results, [this, self = this->shared_from_this(),
                                                  done](beast::error_code cec, const tcp::endpoint&) {
                                            if (cec)
                                                return done("connect failed: " + transport_.describe(cec));
                                            transport_.handshake(ws_, url_.host,
                                                                 [this, self = this->shared_from_this(),
                                                                  done](const std::string& error) {
                                                                     if (!error.empty()) return done(error);
                                                                     upgrade(done);
                                                                 });
                                        });
                                });
    }

    void keepAlive(std::chrono::milliseconds handshakeTimeout,
                   std::chrono::milliseconds idleTimeout) override {
        // set_option replaces all three values at once, so the handshake limit has to be passed
        // again. With pings on, an idleTimeout of 30 s makes Beast ping a silent peer about
        // halfway and end the connection if nothing comes back.
        boost::beast::websocket::stream_base::timeout t{};
        t.handshake_timeout = handshakeTimeout;
        t.idle_timeout = idleTimeout;
        t.keep_alive_pings = true;
        ws_.set_option(t);
    }

    void readSome(std::span<std::uint8_t> buffer, std::function<void(const ReadResult&)> done) override {
        namespace beast = boost::beast;
        // The caller's buffer is not copied and must stay valid until done runs. Beast handles
        // pings, pongs and close frames inside reads, so a ping is answered only while a read is
        // pending.
        ws_.async_read_some(
            boost::asio::buffer(buffer.data(), buffer.size()),
            [this, self = this->shared_from_this(), done](beast::error_code ec, std::size_t n) {
                ReadResult r;
                if (ec == beast::websocket::error::closed) {
                    const auto& reason = ws_.reason();
                    r.closedByPeer = true;
                    r.error = "closed by the peer: " + std::to_string(reason.code) + " " +
                              std::string(reason.reason.c_str());
                } else if (ec) {
                    r.error = "receive failed: " + transport_.describe(ec);
                } else {
                    r.bytes = n;
                    // A message longer than the buffer arrives over several reads; messageDone is
                    // true for the last one.
                    r.messageDone = ws_.is_message_done();
                }
                done(r);
            });
    }

    void write(std::span<const std::uint8_t> bytes, Done done) override {
        // bytes is borrowed until done runs, and Beast allows one outstanding async_write, so the
        // next write has to wait for done.
        ws_.async_write(
            boost::asio::buffer(bytes.data(), bytes.size()),
            [this, self = this->shared_from_this(), done](boost::beast::error_code ec, std::size_t) {
                done(ec ? transport_.describe(ec) : std::string());
            });
    }

    void close(std::uint16_t code, const std::string& reason, Done done) override {
        namespace websocket = boost::beast::websocket;
        // A close frame carries at most 125 bytes, two of them the code, so reason may hold up to
        // 123.
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                        [this, self = this->shared_from_this(), done](boost::beast::error_code ec) {
                            done(ec ? transport_.describe(ec) : std::string());
                        });
    }

    void shutdown() override {
        // Cancelling the resolver ends a pending lookup; closing the socket ends pending socket
        // operations, whose handlers then run with an error. Socket errors are ignored because it
        // may never have been opened or may already be closed.
        resolver_.cancel();
        boost::beast::error_code ignored;
        auto& socket = boost::beast::get_lowest_layer(ws_).socket();
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

private:
    void upgrade(const Done& done) {
        // The TCP stream's own timer is switched off because the websocket layer's timeouts take
        // over from here, and the two would conflict.
        boost::beast::get_lowest_layer(ws_).expires_never();
        ws_.async_handshake(url_.hostHeader(), url_.target,
                            [this, self = this->shared_from_this(), done](boost::beast::error_code ec) {
                                done(ec ? "upgrade failed: " + transport_.describe(ec) : std::string());
                            });
    }

    boost::asio::ip::tcp::resolver resolver_;
    Ws ws_;
    Transport transport_;
    WebSocketUrl url_;
};

} // namespace zq::net
