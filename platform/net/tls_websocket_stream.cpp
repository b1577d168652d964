/*
 * Supplies the TLS side of the WebSocket client: a transport that performs the handshake for the
 * generic Beast stream, and a process-wide cache of client contexts. A client first gets a context
 * for its authority file, then builds a stream on it. The cache and its counter are shared by all
 * clients, so a mutex guards them.
 */
#include "platform/net/beast_websocket_stream.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <map>
#include <mutex>

namespace zq::net {

namespace ssl = boost::asio::ssl;

class TlsClientContext {
public:
    ssl::context context{ssl::context::tls_client};
};

namespace {

using TlsWs = boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

// TLS errors carry OpenSSL's own text of the failure.
std::string tlsErrorText(const boost::beast::error_code& ec) {
    // Codes of other categories are not OpenSSL codes, so its text lookup would misread them.
    if (ec.category() != boost::asio::error::get_ssl_category()) return describeError(ec);
    char buf[256];
    ERR_error_string_n(static_cast<unsigned long>(ec.value()), buf, sizeof buf);
    return describeError(ec, buf);
}

// TLS: the server name and the name check (both the URL's host), then the handshake.
struct TlsTransport {
    // Reports through done exactly one string, empty for success. If the server name cannot be
    // set, done runs at once, before this call returns.
    template <class Done>
    void handshake(TlsWs& ws, const std::string& host, Done&& done) {
        auto& tls = ws.next_layer();
        // Has to precede the handshake, because the name travels in the client's first message.
        if (!SSL_set_tlsext_host_name(tls.native_handle(), host.c_str()))
            return done(std::string("cannot set the TLS server name"));
        // verify_peer alone checks the certificate chain; without this callback a valid
        // certificate issued for another host would be accepted.
        tls.set_verify_callback(ssl::host_name_verification(host));
        tls.async_handshake(ssl::stream_base::client, [done](boost::beast::error_code ec) {
            done(ec ? "TLS handshake failed: " + tlsErrorText(ec) : std::string());
        });
    }
    static std::string describe(const boost::beast::error_code& ec) { return tlsErrorText(ec); }
};

} // namespace

namespace {

// One context per trusted-authority file for the whole process: loading the
// system's store costs milliseconds and most of a megabyte per context.
class TlsClientContexts {
public:
    static TlsClientContexts& shared() {
        // Runs before the static below is built. Statics are destroyed in reverse order, so the
        // contexts are freed before OpenSSL's own exit clean-up. Repeated calls do nothing.
        OPENSSL_init_ssl(0, nullptr);
        static TlsClientContexts contexts;
        return contexts;
    }
    std::shared_ptr<TlsClientContext> get(const std::string& caFile, std::string& error) {
        // Held during loading too, so two clients asking for the same file at once load it only
        // once.
        std::lock_guard lk(mu_);
        if (auto it = byCaFile_.find(caFile); it != byCaFile_.end()) return it->second;
        auto tls = std::make_shared<TlsClientContext>();
        auto& c = tls->context;
        c.set_verify_mode(ssl::verify_peer);
        c.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                      ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        boost::beast::error_code ec;
        // An empty path selects OpenSSL's default locations, and is also the map key for that
        // context.
        if (caFile.empty()) c.set_default_verify_paths(ec);
        else c.load_verify_file(caFile, ec);
        // Returns before the context is stored, so a failed load is not remembered and the next
        // call tries again.
        if (ec) {
            error = "cannot load trusted authorities: " + tlsErrorText(ec);
            return nullptr;
        }
        ++made_;
        byCaFile_.emplace(caFile, tls);
        return tls;
    }
    std::size_t made() {
        std::lock_guard lk(mu_);
        return made_;
    }

private:
    std::mutex mu_;
    std::map<std::string, std::shared_ptr<TlsClientContext>> byCaFile_;
    std::size_t made_ = 0;
};

} // namespace

void startTlsClientContexts() { TlsClientContexts::shared(); }

std::shared_ptr<TlsClientContext> sharedTlsClientContext(const std::string& caFile, std::string& error) {
    return TlsClientContexts::shared().get(caFile, error);
}

std::size_t tlsClientContextsMade() { return TlsClientContexts::shared().made(); }

std::shared_ptr<WebSocketStream> makeTlsWebSocketStream(boost::asio::io_context& ioc, TlsClientContext& tls) {
    return std::make_shared<BeastWebSocketStream<TlsWs, TlsTransport>>(ioc, TlsTransport{}, ioc, tls.context);
}

} // namespace zq::net
