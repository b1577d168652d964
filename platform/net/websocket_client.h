#pragma once
#include "platform/net/websocket_url.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::net {

enum class WebSocketState { None, Connecting, Open, CloseSent, CloseReceived, Closed, Aborted };
const char* toString(WebSocketState state);

struct WebSocketOptions {
    // Resolving, the TCP connect, the TLS handshake and the upgrade together.
    std::chrono::milliseconds connectTimeout{20000};
    // A ping goes out after this much silence; with no frame at all for twice
    // this long the connection counts as lost.
    std::chrono::milliseconds keepAliveInterval{5000};
    // One received message (all its frames together) may not exceed this.
    std::size_t maxMessageBytes = std::size_t{16} << 20;
    // Size of each read from the socket.
    std::size_t readChunkBytes = 1024;
    // PEM file of the authorities to trust for wss; empty: the system's store.
    // Peers are always verified, host name included.
    std::string caFile;
};

// One RFC 6455 client connection over Beast, with its own network thread.
// Every callback runs on that thread, one at a time; none runs after the
// client is destroyed.
class WebSocketClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct Callbacks {
        std::function<void()> onOpen;
        // One whole message, all frames joined.
        std::function<void(std::vector<std::uint8_t>&& message)> onMessage;
        // The connection is lost: a failed or timed-out connect, a read error,
        // a silent peer, a message over the cap, or a close this side did
        // not ask for. Called at most once per connection.
        std::function<void(const std::string& error)> onFailure;
    };

    explicit WebSocketClient(WebSocketOptions options = {});
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Starts connecting; the headers go on the upgrade request in this order.
    // Returns at once; a second call while connecting or open does nothing.
    void connect(const WebSocketUrl& url, Headers headers, Callbacks callbacks);

    // Queues one binary message; writes go out one at a time in queue order.
    // A failed write is reported to onWriteError only; the connection is left as it is.
    void send(std::vector<std::uint8_t> message, std::function<void(const std::string&)> onWriteError = {});

    // Closes with the status and reason; onDone gets an empty text on success.
    // The socket is shut in every case afterwards.
    void close(std::uint16_t code, std::string reason,
               std::function<void(const std::string& error)> onDone = {});

    // Drops the connection at once, without a close frame.
    void abort();

    WebSocketState state() const;

    // How many TLS contexts the process has made: one per set of trusted
    // authorities that a wss:// connect needed, shared by every client.
    static std::size_t tlsContextsMade();

    // Runs fn on the network thread (after what is already queued there).
    void post(std::function<void()> fn);
    // Runs fn on the network thread after the delay, unless the client is destroyed first.
    void postDelayed(std::chrono::milliseconds delay, std::function<void()> fn);

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace zq::net
