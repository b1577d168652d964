#pragma once
#include "platform/net/websocket_url.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace zq::net {

// One connection of the WebSocket client over its transport (plain TCP or
// TLS), the Beast stream behind it: the client's logic stays free of Beast's
// templates, and each transport is compiled on its own. Every call and every
// completion runs on the thread of the io_context it was made with. A
// completion's error text is empty on success. A stream lives until its last
// completion has run, also after its owner has let go of it.
class WebSocketStream {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(const std::string& error)>;
    struct ReadResult {
        std::string error;
        bool closedByPeer = false; // the peer's close frame ended the read (error says its code and reason)
        std::size_t bytes = 0;
        bool messageDone = false; // the bytes end a message
    };

    virtual ~WebSocketStream() = default;

    // Resolves, connects, makes the TLS handshake (when the transport has
    // one) and the upgrade with the headers in order, as binary messages of at
    // most maxMessageBytes, within handshakeTimeout for the upgrade.
    virtual void open(const WebSocketUrl& url, const Headers& headers,
                      std::chrono::milliseconds handshakeTimeout, std::size_t maxMessageBytes, Done done) = 0;
    // Once open: pings after silence, and the connection counts as lost after idleTimeout without a frame.
    virtual void keepAlive(std::chrono::milliseconds handshakeTimeout,
                           std::chrono::milliseconds idleTimeout) = 0;
    virtual void readSome(std::span<std::uint8_t> buffer, std::function<void(const ReadResult&)> done) = 0;
    // One whole message; the bytes must stay until done.
    virtual void write(std::span<const std::uint8_t> bytes, Done done) = 0;
    virtual void close(std::uint16_t code, const std::string& reason, Done done) = 0;
    // Stops resolving and shuts and closes the socket, at once; what runs fails.
    virtual void shutdown() = 0;
};

// The authorities a TLS client trusts, loaded once for all its connections.
class TlsClientContext;
// Starts the TLS library and the process's list of contexts; a client calls
// it before it starts threads, so that both outlive them at exit.
void startTlsClientContexts();
// The process's context for caFile (the system's store when empty), made by
// the first call for that file and shared by every client after it; null,
// with error saying why, when the authorities cannot be loaded.
std::shared_ptr<TlsClientContext> sharedTlsClientContext(const std::string& caFile, std::string& error);
// How many contexts the process has made.
std::size_t tlsClientContextsMade();

std::shared_ptr<WebSocketStream> makePlainWebSocketStream(boost::asio::io_context& ioc);
// Peers are verified, host name included (the URL's host, also sent as the server name).
std::shared_ptr<WebSocketStream> makeTlsWebSocketStream(boost::asio::io_context& ioc, TlsClientContext& tls);

} // namespace zq::net
