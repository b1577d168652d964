/*
 * Runs the real client against a ChatPeer over the loopback, covering login, ordered sends,
 * fragments, bad frames, lost connections, TLS, closing and delayed failure reports. The
 * NetLoopback fixture starts a client through NetInit and collects the messages and closed events
 * that the network thread delivers. Tests wait on those collections under one lock instead of
 * sleeping, and sleep briefly only to show that nothing more arrives. NetInit and NetClient keep
 * process-wide state, so the fixture resets it before each test and waits for the client to be
 * gone afterwards.
 */
#include "chat/protocol/net_init.h"
#include "chat/protocol/request_builder.h"
#include "chat/protocol/schema/login.pb.h"
#include "platform/base/log.h"
#include "platform/net/websocket_client.h"
#include "tools/chat_peer/chat_peer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zq::parlo {
namespace {

using namespace std::chrono_literals;
using tools::ChatPeer;

// Directory with the test certificates, passed in by the build as a macro.
const std::string kCerts = ZQ_CHAT_TEST_CERTS;

// Holds what the receiver and the closed-event sink record. Both callbacks capture this object, so
// the client must be gone before the fixture is destroyed.
class NetLoopback : public ::testing::Test {
protected:
    // Puts the static state back to that of a fresh process, since an earlier test may have left
    // the guard set or a failure time behind. One test also calls it directly between its rounds.
    void SetUp() override {
        NetClient::isConnecting = false;
        NetClient::netState = false;
        // Zero counts as no earlier report, so the first failure of a test is reported at once and
        // not five seconds late.
        NetClient::lastReConnectTime = 0;
        NetInit::SetSettings({});
        NetInit::SetClosedEventSink([this] {
            std::lock_guard lk(mu_);
            ++closedEvents_;
            cv_.notify_all();
        });
    }
    void TearDown() override {
        // Taken before Exit, while the client can still be looked up. Being weak, it does not keep
        // the client alive and expires when the last owner lets go.
        std::weak_ptr<NetClient> client = NetInit::Client();
        NetInit::Exit();
        // The close ends on the network thread, and the client with it: before
        // the peer goes, and before the program ends with a thread still busy.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!client.expired() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(client.expired()) << "the client outlived its close";
        // Cleared only after the wait, because the sink points into this fixture and a late event
        // would otherwise call into a destroyed object.
        NetInit::SetClosedEventSink({});
        NetInit::SetSettings({});
    }

    // Builds the handler given to the client. A successful login is passed to NetInit before the
    // message is recorded, so a test that has seen waitGot(1) can rely on the user id and login
    // state being set. Failed logins are recorded but change no state.
    NetClient::HandleData receiver() {
        return [this](const protobuf::NetMsg& m) {
            if (m.msgid() == "LoginResultPush") {
                protobuf::LoginResultPush p;
                if (p.ParseFromString(m.msgdata()) && p.result().success()) {
                    NetInit::SetInitInfo(p.appid(), p.uid(), p.clientid());
                    NetInit::SetLoginSuccess();
                }
            }
            // Locked only now, so the NetInit calls above run without the fixture's lock held.
            std::lock_guard lk(mu_);
            got_.push_back(m);
            cv_.notify_all();
        };
    }
    // Generous limits: a loaded machine and the sanitizers slow the loopback down many times.
    bool waitGot(std::size_t n, std::chrono::milliseconds t = 30s) {
        // Returns true once at least n messages have arrived since the test began, false on
        // timeout. The count is cumulative, so messages already received satisfy it immediately.
        std::unique_lock lk(mu_);
        return cv_.wait_for(lk, t, [&] { return got_.size() >= n; });
    }
    bool waitClosed(int n, std::chrono::milliseconds t = 30s) {
        std::unique_lock lk(mu_);
        return cv_.wait_for(lk, t, [&] { return closedEvents_ >= n; });
    }
    int closedEvents() {
        std::lock_guard lk(mu_);
        return closedEvents_;
    }
    // Returns a copy, so the caller can inspect it without the lock while more messages arrive.
    std::vector<protobuf::NetMsg> got() {
        std::lock_guard lk(mu_);
        return got_;
    }
    void start(const ChatPeer& peer) {
        // The guard must be free, as before a real connect. A failed assertion here returns from
        // this helper only: Init is skipped, and the calling test goes on until its next wait
        // fails.
        ASSERT_FALSE(NetInit::IsConnecting());
        NetInit::Init(peer.url(), 9, 12345, 3, receiver());
    }

    // Guards got_ and closedEvents_, which are written by the callbacks and read by the test
    // thread.
    std::mutex mu_;
    std::condition_variable cv_;
    std::vector<protobuf::NetMsg> got_;
    int closedEvents_ = 0;
};

TEST_F(NetLoopback, SignedUpgradeLoginAndOrderedSends) {
    ChatPeer peer({});
    // Without a connection the send is refused with -1 and uses up no request id: the first real
    // send below still gets 1.
    EXPECT_EQ(NetInit::SendMsg("x", "ConfigReq"), -1); // before any login
    start(peer);
    ASSERT_TRUE(waitGot(1));
    EXPECT_EQ(got()[0].msgid(), "LoginResultPush");
    EXPECT_EQ(got()[0].reqid(), -1);
    EXPECT_EQ(NetInit::GetUserId(), 12345);
    EXPECT_TRUE(NetInit::CheckConnectState());
    EXPECT_TRUE(NetInit::IsConnecting()); // stays set while the connection is up

    auto ups = peer.upgrades();
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(ups[0].signOk);
    std::vector<std::string> names;
    std::string signTime;
    // The upgrade also carries the standard WebSocket headers. Only the client's own are
    // collected, in the order received, so the comparison below checks both completeness and
    // order.
    for (const auto& [n, v] : ups[0].headers) {
        static const std::vector<std::string> ours = {"appId",    "roleId",    "signTime", "sign",
                                                      "serverId", "requestId", "newLogin"};
        if (std::find(ours.begin(), ours.end(), n) != ours.end()) names.push_back(n);
        if (n == "signTime") signTime = v;
        if (n == "appId") {
            EXPECT_EQ(v, "9");
        }
        if (n == "roleId") {
            EXPECT_EQ(v, "12345");
        }
        if (n == "serverId") {
            EXPECT_EQ(v, "3");
        }
        if (n == "requestId") {
            EXPECT_EQ(v, "0");
        }
        if (n == "newLogin") {
            EXPECT_EQ(v, "true");
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"appId", "roleId", "signTime", "sign", "serverId", "requestId",
                                               "newLogin"}));
    // The time differs on each run, so the signature cannot be a literal. The peer's own
    // calculation is compared with the client's for the time that was actually sent.
    EXPECT_EQ(ChatPeer::expectedSign("9", "12345", signTime),
              NetClient::Sign(9, 12345, std::stoll(signTime)));

    EXPECT_EQ(NetInit::SendMsg("a", "ConfigReq"), 1);
    EXPECT_EQ(NetInit::SendMsg("b", "UserInfoReq"), 2);
    // An empty payload is still a request and takes the next id.
    EXPECT_EQ(NetInit::SendMsg("", "SetChannelReadMarkReq"), 3);
    ASSERT_TRUE(peer.waitReceived(3, 30s));
    auto rec = peer.received();
    ASSERT_EQ(rec.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec[i].reqId, i + 1);
    EXPECT_EQ(rec[0].msgId, "ConfigReq");
    EXPECT_EQ(rec[1].msgData, "b");
    // One login and three echoes make four messages, so index 3 is the echo of request 3.
    ASSERT_TRUE(waitGot(4)); // the echoes come back in order
    EXPECT_EQ(got()[3].reqid(), 3);
    EXPECT_EQ(closedEvents(), 0);
}

TEST_F(NetLoopback, FragmentedEnvelopeArrivesOnce) {
    ChatPeer::Options o;
    o.fragmentBytes = 1024;
    o.script.push_back({"BigPush", std::string(2977, 'z'), -1, 0ms});
    // Confirms the size the test depends on: 9 bytes for the name, 2980 for the data and 11 for
    // the id -1. At 3000 bytes the envelope cannot fit into one fragment of 1024.
    ASSERT_EQ(RequestBuilder::Envelope("BigPush", std::string(2977, 'z'), -1).ByteSizeLong(), 3000u);
    ChatPeer peer(o);
    start(peer);
    ASSERT_TRUE(waitGot(2));
    // Leaves time for a wrongly repeated delivery to show up, which the exact count below would
    // catch.
    std::this_thread::sleep_for(100ms);
    auto g = got();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].msgid(), "BigPush");
    EXPECT_EQ(g[1].msgdata(), std::string(2977, 'z'));
}

// The garbage comes between the login and InitPush. Seeing InitPush as the second message proves
// that the bad frame was logged, not delivered, and did not end the connection.
TEST_F(NetLoopback, GarbageFrameIsDroppedAndTheLoopGoesOn) {
    LogCapture capture;
    ChatPeer::Options o;
    o.garbageAfterLogin = true;
    o.script.push_back({"InitPush", "", -1, 0ms});
    ChatPeer peer(o);
    start(peer);
    ASSERT_TRUE(waitGot(2));
    EXPECT_EQ(got()[1].msgid(), "InitPush");
    EXPECT_TRUE(capture.contains("handle net data failed: "));
    EXPECT_EQ(closedEvents(), 0);
}

TEST_F(NetLoopback, ServerCloseAndDropReachTheFailurePathOnce) {
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop" : "close");
        // Resets the static state for the second round. closedEvents_ is not reset, so the
        // expected total is 1 after the close and 2 after the drop.
        SetUp();
        ChatPeer::Options o;
        o.closeAfterScript = !drop;
        o.dropAfterScript = drop;
        ChatPeer peer(o);
        start(peer);
        ASSERT_TRUE(waitClosed(drop ? 2 : 1));
        // A failure reported twice would raise the count during this pause.
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(closedEvents(), drop ? 2 : 1);
        EXPECT_FALSE(NetClient::netState);
        EXPECT_FALSE(NetInit::CheckConnectState());
        EXPECT_FALSE(NetInit::IsConnecting()); // a state check may connect again
        // The next round needs a free guard, and the check just above may itself have set it.
        NetClient::isConnecting = false;
        NetClient::lastReConnectTime = 0;
    }
}

TEST_F(NetLoopback, HungHandshakeEndsInTheTimeOut) {
    LogCapture capture;
    NetSettings s;
    // Short, so the test ends quickly. The peer accepts the connection but never completes the
    // handshake, which leaves the timeout as the only way out.
    s.connectTimeout = 300ms;
    NetInit::SetSettings(s);
    ChatPeer::Options o;
    o.hangHandshake = true;
    ChatPeer peer(o);
    start(peer);
    ASSERT_TRUE(waitClosed(1));
    EXPECT_TRUE(capture.contains("timed out"));
    EXPECT_TRUE(capture.contains("net connect failed: state= "));
    EXPECT_TRUE(got().empty());
}

TEST_F(NetLoopback, OversizedMessageIsALostConnection) {
    NetSettings s;
    // The pushed envelope is 3000 bytes, above this limit, while the login stays below it. The
    // login is therefore delivered, and the connection is lost on the second message.
    s.maxMessageBytes = 2000;
    NetInit::SetSettings(s);
    ChatPeer::Options o;
    o.script.push_back({"BigPush", std::string(2977, 'z'), -1, 0ms});
    ChatPeer peer(o);
    start(peer);
    ASSERT_TRUE(waitClosed(1));
    auto g = got();
    ASSERT_EQ(g.size(), 1u); // the login only
}

TEST_F(NetLoopback, TlsWithTheTestAuthority) {
    ChatPeer::Options o;
    o.certFile = kCerts + "/trusted-server.pem";
    o.keyFile = kCerts + "/trusted-server.key";
    ChatPeer peer(o);
    NetSettings s;
    // The client verifies the peer against this authority, which matches the certificate the peer
    // was given.
    s.caFile = kCerts + "/trusted-ca.pem";
    NetInit::SetSettings(s);
    start(peer);
    ASSERT_TRUE(waitGot(1));
    EXPECT_EQ(NetInit::SendMsg("a", "ConfigReq"), 1);
    ASSERT_TRUE(peer.waitReceived(1, 30s));
    EXPECT_TRUE(peer.upgrades().at(0).signOk);
}

TEST_F(NetLoopback, CertificateFromAnotherAuthorityIsRefused) {
    LogCapture capture;
    ChatPeer::Options o;
    o.certFile = kCerts + "/other-server.pem";
    o.keyFile = kCerts + "/other-server.key";
    ChatPeer peer(o);
    NetSettings s;
    // The client accepts only the first authority, but the peer shows a certificate from the other
    // one.
    s.caFile = kCerts + "/trusted-ca.pem";
    NetInit::SetSettings(s);
    start(peer);
    ASSERT_TRUE(waitClosed(1));
    EXPECT_TRUE(got().empty());
    // The TLS handshake comes before the HTTP upgrade, so the peer must not have seen the signed
    // headers.
    EXPECT_TRUE(peer.upgrades().empty());
    EXPECT_TRUE(capture.contains("TLS handshake failed"));
}

// One client, first over TLS and then over plain TCP: each connection goes
// over its own URL's transport, not over the one an earlier connection made.
TEST(WebSocketClientLoopback, OneClientConnectsOverEachTransportInTurn) {
    ChatPeer::Options secure;
    secure.certFile = kCerts + "/trusted-server.pem";
    secure.keyFile = kCerts + "/trusted-server.key";
    ChatPeer tlsPeer(secure);
    ChatPeer plainPeer(ChatPeer::Options{});
    // What the network thread reports, read on this one.
    std::mutex mu;
    // These are declared before the client, so they outlive it: the callbacks hold references to
    // them.
    std::condition_variable cv;
    std::vector<std::string> events;
    auto note = [&](std::string e) {
        std::lock_guard lk(mu);
        events.push_back(std::move(e));
        cv.notify_all();
    };
    auto waitEvents = [&](std::size_t n) {
        std::unique_lock lk(mu);
        return cv.wait_for(lk, 30s, [&] { return events.size() >= n; });
    };
    // The authority file is set once for all three connections and matters only to the TLS ones.
    net::WebSocketOptions options;
    options.caFile = kCerts + "/trusted-ca.pem";
    net::WebSocketClient client(options);
    const std::string signTime = "1700000000";
    const net::WebSocketClient::Headers headers{{"appId", "9"},
                                                {"roleId", "42"},
                                                {"signTime", signTime},
                                                {"sign", ChatPeer::expectedSign("9", "42", signTime)}};
    // Running total of events. Each connection adds two, an open and a close, and both are awaited
    // before the next step, which makes the order of events predictable.
    std::size_t expected = 0;
    for (const ChatPeer* peer : {&tlsPeer, &plainPeer, &tlsPeer}) {
        net::WebSocketClient::Callbacks callbacks;
        callbacks.onOpen = [&] { note("open"); };
        // A failure also counts as an event, so the wait ends at once and the final comparison
        // shows the error text.
        callbacks.onFailure = [&](const std::string& error) { note("failure: " + error); };
        client.connect(*net::WebSocketUrl::parse(peer->url()), headers, std::move(callbacks));
        ASSERT_TRUE(waitEvents(++expected)) << peer->url();
        // A clean close passes an empty error and is recorded as plain "closed". Any error text
        // would be appended and fail the comparison at the end.
        client.close(1000, "done", [&](const std::string& error) { note("closed" + error); });
        ASSERT_TRUE(waitEvents(++expected)) << peer->url();
    }
    std::lock_guard lk(mu);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "closed", "open", "closed", "open", "closed"}));
    // The sequence is TLS, plain, TLS. The counts show that each connection reached its own peer,
    // which the list of events alone cannot tell.
    EXPECT_EQ(tlsPeer.upgrades().size(), 2u);
    EXPECT_EQ(plainPeer.upgrades().size(), 1u);
}

TEST_F(NetLoopback, ExitClosesNormallyAndFreesTheGuard) {
    ChatPeer peer({});
    start(peer);
    ASSERT_TRUE(waitGot(1));
    // The fixture calls Exit again in TearDown, so this test also covers exiting twice.
    NetInit::Exit();
    ASSERT_TRUE(peer.waitClose(30s));
    auto closes = peer.closes();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, 1000);
    EXPECT_EQ(closes[0].reason, "close connection");
    EXPECT_FALSE(NetInit::IsConnecting());
    EXPECT_EQ(NetInit::SendMsg("a", "ConfigReq"), -1);
    // Gives a mistaken closed event time to arrive before the count is checked.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(closedEvents(), 0); // a close we asked for is no lost connection
}

TEST_F(NetLoopback, SecondFailureWithinFiveSecondsIsReportedLate) {
    LogCapture capture;
    // The clock moves only when told to, so the gap between the two failures is exactly 1000 ms
    // however slow the machine is.
    auto clock = std::make_shared<FixedWallClock>(1'000'000);
    NetSettings s;
    s.clock = clock;
    NetInit::SetSettings(s);
    ChatPeer::Options o;
    o.dropAfterScript = true;
    ChatPeer peer(o);
    start(peer);
    ASSERT_TRUE(waitClosed(1));
    EXPECT_EQ(NetClient::lastReConnectTime, 1'000'000);
    EXPECT_FALSE(capture.contains("Parlo re connect too fast"));

    // The second failure falls at 1'001'000, one second after the last report and below the limit
    // of 5000 ms, so its report is held back for five seconds.
    clock->advanceMillis(1000);
    start(peer);
    auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitClosed(2, 40s));
    // The delay runs in real time, unlike the clock that decides on it. The 100 ms of slack allow
    // for a failure that happened just before begun was taken.
    EXPECT_GE(std::chrono::steady_clock::now() - begun, 4900ms);
    EXPECT_TRUE(capture.contains("Parlo re connect too fast"));
}

} // namespace
} // namespace zq::parlo
