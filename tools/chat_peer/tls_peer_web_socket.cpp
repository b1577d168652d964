/*
 * Fits the same template to TLS over TCP. A server context loads the certificate and key, each
 * socket is built on that context, and the handshake runs in the server role before other traffic
 * can be encrypted.
 */
#include "tools/chat_peer/beast_peer_web_socket.h"

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace zq::tools {

using Tls = BeastPeerWebSocket<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

template <>
boost::asio::awaitable<void> Tls::handshake(boost::beast::error_code& ec) {
    co_await next().async_handshake(boost::asio::ssl::stream_base::server, token(ec));
}

// A plain request over TLS gets no answer: the peer only upgrades there.
template <>
bool Tls::servesPlainHttp() const {
    return false;
}

class TlsServerContext {
public:
    boost::asio::ssl::context context{boost::asio::ssl::context::tls_server};
};

std::shared_ptr<TlsServerContext> makeTlsServerContext(const std::string& certFile,
                                                       const std::string& keyFile) {
    auto tls = std::make_shared<TlsServerContext>();
    // These overloads throw, so a file that cannot be loaded never yields a half-filled context.
    // The chain goes in first so that OpenSSL can compare the key with it.
    tls->context.use_certificate_chain_file(certFile);
    tls->context.use_private_key_file(keyFile, boost::asio::ssl::context::pem);
    return tls;
}

std::unique_ptr<PeerWebSocket> makeTlsPeerWebSocket(boost::asio::ip::tcp::socket socket,
                                                    TlsServerContext& tls) {
    return std::make_unique<Tls>(std::move(socket), tls.context);
}

} // namespace zq::tools
