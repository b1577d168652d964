// The WebSocket client's TLS contexts: one per set of trusted authorities for
// the whole process, made by the first wss:// connect that needs it and kept
// across clients and reconnects; a plain ws:// connect makes none.
#include "chat/protocol/net_client.h"
#include "platform/net/websocket_client.h"
#include "platform/testing/temp_dir.h"
#include "tools/chat_peer/chat_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace zq::parlo {
namespace {

using namespace std::chrono_literals;
using net::WebSocketClient;
using tools::ChatPeer;

const std::string kCerts = ZQ_CHAT_TEST_CERTS;

// A client that waits, in the test, for its connection to open or fail.
struct Connection {
    explicit Connection(net::WebSocketOptions options) : client(std::move(options)) {}
    bool open(const std::string& url) {
        {
            std::lock_guard lk(mu);
            opened = failed = false;
        }
        WebSocketClient::Callbacks c;
        c.onOpen = [this] {
            std::lock_guard lk(mu);
            opened = true;
            cv.notify_all();
        };
        c.onFailure = [this](const std::string& e) {
            std::lock_guard lk(mu);
            failed = true;
            error = e;
            cv.notify_all();
        };
        client.connect(*net::WebSocketUrl::parse(url), NetClient::UpgradeHeaders(9, 12345, 3, 1700000000000),
                       std::move(c));
        std::unique_lock lk(mu);
        // Generous: a loaded machine and the sanitizers slow the loopback down many times.
        cv.wait_for(lk, 30s, [this] { return opened || failed; });
        return opened;
    }
    void close() {
        std::mutex doneMu;
        std::condition_variable doneCv;
        bool done = false;
        client.close(1000, "bye", [&](const std::string&) {
            std::lock_guard lk(doneMu);
            done = true;
            doneCv.notify_all();
        });
        std::unique_lock lk(doneMu);
        doneCv.wait_for(lk, 30s, [&] { return done; });
    }
    WebSocketClient client;
    std::mutex mu;
    std::condition_variable cv;
    bool opened = false, failed = false;
    std::string error;
};

TEST(WebSocketTlsContext, APlainConnectMakesNone) {
    ChatPeer peer({});
    const std::size_t before = WebSocketClient::tlsContextsMade();
    Connection c({});
    ASSERT_TRUE(c.open(peer.url())) << c.error;
    c.close();
    EXPECT_EQ(WebSocketClient::tlsContextsMade(), before);
}

TEST(WebSocketTlsContext, SecureClientsAndReconnectsShareOneContext) {
    ChatPeer::Options o;
    o.certFile = kCerts + "/trusted-server.pem";
    o.keyFile = kCerts + "/trusted-server.key";
    ChatPeer peer(o);
    // An authority file of this test's own, so that no other test's context counts.
    test_support::TempDir dir("zq_tls_context");
    const auto ca = dir / "ca.pem";
    std::filesystem::copy_file(kCerts + "/trusted-ca.pem", ca);
    net::WebSocketOptions options;
    options.caFile = ca.string();
    const std::size_t before = WebSocketClient::tlsContextsMade();

    {
        Connection first(options);
        ASSERT_TRUE(first.open(peer.url())) << first.error;
        EXPECT_EQ(WebSocketClient::tlsContextsMade(), before + 1);
        Connection second(options);
        ASSERT_TRUE(second.open(peer.url())) << second.error;
        first.close();
        second.close();
    }
    // A client made after those are gone, as a reconnect or a script restart makes one.
    Connection again(options);
    ASSERT_TRUE(again.open(peer.url())) << again.error;
    EXPECT_EQ(WebSocketClient::tlsContextsMade(), before + 1) << "the second client and the later one share it";
    for (const auto& up : peer.upgrades()) EXPECT_TRUE(up.signOk);
    EXPECT_EQ(peer.upgrades().size(), 3u);
    again.close();

    // The shared context still checks the peer: another authority's server is refused.
    ChatPeer::Options other;
    other.certFile = kCerts + "/other-server.pem";
    other.keyFile = kCerts + "/other-server.key";
    ChatPeer stranger(other);
    Connection third(options);
    EXPECT_FALSE(third.open(stranger.url()));
    EXPECT_NE(third.error.find("TLS"), std::string::npos) << third.error;
    EXPECT_EQ(WebSocketClient::tlsContextsMade(), before + 1);
}

} // namespace
} // namespace zq::parlo
