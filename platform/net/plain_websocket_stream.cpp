/*
 * Supplies the unencrypted WebSocket stream by pairing the shared Beast stream template with a
 * transport that adds no handshake of its own, along with the error text helper.
 */
#include "platform/net/beast_websocket_stream.h"

namespace zq::net {

namespace {

// Plain TCP: the upgrade follows the connect straight away.
struct PlainTransport {
    template <class Ws, class Done>
    void handshake(Ws&, const std::string&, Done&& done) {
        // Runs the continuation inside this call and leaves the stream untouched.
        done(std::string());
    }
    static std::string describe(const boost::beast::error_code& ec) { return describeError(ec); }
};

using PlainWs = boost::beast::websocket::stream<boost::beast::tcp_stream>;

} // namespace

// Category and number follow the message because values repeat between categories; the form is
// "message (detail) [category:value]".
std::string describeError(const boost::beast::error_code& ec, const std::string& detail) {
    std::string text = ec.message();
    if (!detail.empty()) text += " (" + detail + ")";
    return text + " [" + ec.category().name() + ":" + std::to_string(ec.value()) + "]";
}

std::shared_ptr<WebSocketStream> makePlainWebSocketStream(boost::asio::io_context& ioc) {
    return std::make_shared<BeastWebSocketStream<PlainWs, PlainTransport>>(ioc, PlainTransport{}, ioc);
}

} // namespace zq::net
