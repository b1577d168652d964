/*
 * Runs the TCP manager against a local game-server peer and checks the statuses, texts and log
 * lines that come out. Two clocks are in play: the peer and the manager's threads run in real
 * time, while the event bus advances only through frame(dt). waitFor therefore lets the threads
 * work without delivering anything, and pumpUntil advances both. Most timing checks add up frame
 * steps around the 3 s time-out and the 0.1 s status delay.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/net/zq_frame_format.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/android/java_world.h"
#include "platform/base/log.h"
#include "platform/testing/refusing_port.h"
#include "tools/gameserver/game_server_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zq {
namespace {

using namespace std::chrono_literals;
using tools::GameServerOptions;
using tools::GameServerPeer;
using tools::PeerFault;

class TcpMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        installAndroidHelperStandIn();
        resetSingletons();
        ZqEventMgr::Instance().Register(
            ZqEventType::CORE_CONNECTION_STATUS,
            EventIntHandler::from([this](std::int32_t v) { statuses.push_back(v); }));
        mgr = std::make_unique<ZqTcpMgr>();
        mgr->RegisterLuaMsgRouting(
            ZqTcpMgr::MsgHandler::from([this](const std::string& t) { texts.push_back(t); }));
    }
    void TearDown() override {
        // The manager goes first, because its destructor disconnects and may still remove a timer
        // from the event bus.
        mgr.reset();
        resetSingletons();
    }

    std::unique_ptr<GameServerPeer> startPeer(GameServerOptions o = {}) {
        auto p = std::make_unique<GameServerPeer>(o);
        p->start();
        return p;
    }

    // One frame of the client: the bus's timers with this much game time,
    // then the delivery of received texts.
    void frame(float dt) {
        ZqEventMgr::Instance().Update(dt);
        mgr->Update();
    }

    // Real time passes while nothing is advanced. The limits are generous:
    // a loaded machine (and the sanitizers) slow the loopback down many times.
    static bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Frames of dt game time until pred holds.
    bool pumpUntil(const std::function<bool()>& pred, float dt = 0.02f,
                   std::chrono::milliseconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame(dt);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Brings up a connection and uses up its status report, so a test that starts here sees only
    // what happens later. The worker is awaited in real time; one frame of 0.11 s then passes the
    // 0.1 s delay of the report. A failed ASSERT leaves this helper only, not the test that called
    // it.
    void connect(GameServerPeer& peer, const std::string& host = "127.0.0.1") {
        mgr->ConnectServer(host, peer.port());
        ASSERT_TRUE(waitFor([&] { return mgr->workerRunning(); })) << "no connection";
        frame(0.11f);
        ASSERT_EQ(statuses, std::vector<std::int32_t>{1});
        statuses.clear();
    }

    LogCapture log;
    std::vector<std::int32_t> statuses;
    std::vector<std::string> texts;
    std::unique_ptr<ZqTcpMgr> mgr;
};

TEST_F(TcpMgrTest, ConnectedIsReportedATenthOfASecondLaterOverBothFamilies) {
    struct Case {
        const char* listen;
        const char* host;
        bool lookup;
    };
    for (const Case c : {Case{"127.0.0.1", "127.0.0.1", true}, Case{"::1", "::1", true},
                         Case{"127.0.0.1", "localhost", true}, Case{"127.0.0.1", "127.0.0.1", false}}) {
        SCOPED_TRACE(std::string(c.listen) + " via " + c.host);
        statuses.clear();
        GameServerOptions o;
        o.host = c.listen;
        o.seed = 0xBEEF;
        auto peer = startPeer(o);
        // With the lookup off, the host text is used as it stands and the socket is IPv4, so that
        // case needs a numeric IPv4 address.
        mgr->checkIpv6 = c.lookup;
        mgr->ConnectServer(c.host, peer->port());
        EXPECT_EQ(mgr->cachedIp, c.host);
        EXPECT_EQ(mgr->cachedPort, peer->port());
        ASSERT_TRUE(waitFor([&] { return mgr->workerRunning(); }));
        EXPECT_EQ(mgr->Seed(), 0xBEEF);
        EXPECT_EQ(mgr->SeedHex(), "BEEF");
        // 0.05 s is short of the 0.1 s delay; the next step brings the sum to 0.11 s and the
        // report arrives.
        frame(0.05f);
        EXPECT_TRUE(statuses.empty());
        frame(0.06f);
        EXPECT_EQ(statuses, std::vector<std::int32_t>{1});
        // The time-out was cancelled by the connect.
        frame(3.0f);
        frame(0.2f);
        EXPECT_EQ(statuses, std::vector<std::int32_t>{1});
        mgr->DisconnectServer();
    }
}

TEST_F(TcpMgrTest, EveryTextBetweenTwoFramesArrivesInTheNextFrameInOrder) {
    auto peer = startPeer();
    connect(*peer);
    const std::vector<std::string> sent = {"{\"cmd\":\"a\",\"n\":1}", "{\"cmd\":\"b\",\"n\":2}", "", "x",
                                           "{\"cmd\":\"c\",\"text\":\"gr\xC3\xBC\xC3\x9F\"}"};
    for (const auto& t : sent) {
        if (t.empty()) ASSERT_TRUE(peer->sendHeartbeat());
        else ASSERT_TRUE(peer->send(t));
    }
    ASSERT_TRUE(waitFor([&] { return mgr->pendingReceivedCount() == sent.size(); }));
    // waitFor runs no frames, so the five texts sit in the receive queue and the handler has seen
    // none of them.
    EXPECT_TRUE(texts.empty());
    mgr->Update();
    const std::string hb(HEART_BEAT_JSON);
    // The heartbeat frame and the one-character text "x" both come out as HEART_BEAT_JSON, so five
    // sent items still give five texts, in the order sent.
    EXPECT_EQ(texts, (std::vector<std::string>{sent[0], sent[1], hb, hb, sent[4]}));
    mgr->Update();
    EXPECT_EQ(texts.size(), sent.size());
    EXPECT_TRUE(statuses.empty());
}

TEST_F(TcpMgrTest, MessagesGoOutAsFramesAndTheAnswersComeBack) {
    GameServerOptions o;
    o.heartbeatMs = 40;
    auto peer = startPeer(o);
    connect(*peer);
    mgr->SendMsg("login", "{\"cmd\":\"login\",\"user\":\"secret-user\"}");
    mgr->SendMsg("", "{\"cmd\":\"never\"}"); // an empty name is not sent
    mgr->SendMsg("chat", "{\"cmd\":\"chat\",\"text\":\"secret-words\"}");
    // Three messages are queued but only two are awaited, since the worker throws away the one
    // with an empty name.
    ASSERT_TRUE(peer->waitForReceived(2, 30s));
    ASSERT_TRUE(pumpUntil([&] {
        bool login = false, chat = false, beat = false;
        for (auto& t : texts) {
            login |= t.find("\"cmd\":\"login\"") != std::string::npos;
            chat |= t.find("secret-words") != std::string::npos;
            beat |= t == HEART_BEAT_JSON;
        }
        return login && chat && beat;
    }));
    const auto got = peer->received();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "{\"cmd\":\"login\",\"user\":\"secret-user\"}");
    EXPECT_EQ(got[1], "{\"cmd\":\"chat\",\"text\":\"secret-words\"}");
    // Repeated after the pump has run, when the unnamed message would have had time to arrive as a
    // third entry.
    EXPECT_EQ(got.size(), 2u);
    // Message contents are never logged.
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_TRUE(statuses.empty());
}

TEST_F(TcpMgrTest, LatencyIsMeasuredOnceAndAgainAfterAReset) {
    GameServerOptions o;
    o.replyDelayMs = 30;
    auto peer = startPeer(o);
    connect(*peer);
    EXPECT_EQ(mgr->netLatency(), -1);
    // A measured round trip lies within the time the test saw it take, however slow the machine.
    auto sent = std::chrono::steady_clock::now();
    const auto msSinceSent = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent)
            .count();
    };
    mgr->SendMsg("ping", "{\"cmd\":\"ping\"}");
    // No frame is needed here: the worker stores the latency when it decodes the answer, before
    // Update delivers the text.
    ASSERT_TRUE(waitFor([&] { return mgr->netLatency() != -1; }));
    const int first = mgr->netLatency();
    // The peer holds its answer back for 30 ms, which makes that the least a true round trip can
    // take.
    EXPECT_GE(first, 30);
    EXPECT_LE(first, msSinceSent());
    // A later ping, long after, does not measure again.
    std::this_thread::sleep_for(250ms);
    ASSERT_TRUE(peer->send("{\"cmd\":\"ping\",\"late\":true}"));
    // Two texts are expected: the answer to the first ping and the late one the peer sent by
    // itself.
    ASSERT_TRUE(pumpUntil([&] { return texts.size() >= 2; }));
    EXPECT_EQ(mgr->netLatency(), first);
    // The scripts reset it: the next ping round trip is measured.
    // Measured from the first ping it would exceed this round trip by the 250 ms slept above.
    mgr->setNetLatency(-1);
    sent = std::chrono::steady_clock::now();
    mgr->SendMsg("ping", "{\"cmd\":\"ping\"}");
    ASSERT_TRUE(waitFor([&] { return mgr->netLatency() != -1; }));
    EXPECT_GE(mgr->netLatency(), 30);
    EXPECT_LE(mgr->netLatency(), msSinceSent());
}

TEST_F(TcpMgrTest, AConnectBeyondThreeSecondsReports1002AndThen1) {
    GameServerOptions o;
    o.stallConnectsMs = 2000; // far beyond the few frames below, however slowly they run
    auto peer = startPeer(o);
    mgr->ConnectServer("127.0.0.1", peer->port());
    frame(2.9f);
    EXPECT_TRUE(statuses.empty());
    frame(0.15f); // the time-out fires
    EXPECT_TRUE(statuses.empty());
    frame(0.11f);
    ASSERT_EQ(statuses, std::vector<std::int32_t>{1002});
    EXPECT_TRUE(log.contains("GameServerDisconnect: 1, TimerEvent,  "));
    // If the connect had already finished, the check for a later status 1 would prove nothing, so
    // the test stops here with a clear message.
    ASSERT_FALSE(mgr->workerRunning()) << "the connect completed too soon for this test";
    // The connect still completes (the client retries its request).
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }, 0.02f, 30s));
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{1002, 1}));
}

TEST_F(TcpMgrTest, FailedConnectsAreReportedThreeSecondsAndATenthLater) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<GameServerPeer>()> peer; // none: nothing listens
        int port;                                              // used when there is no peer
        const char* logLine;
        std::int32_t status;
    };
    GameServerOptions badSeed;
    badSeed.badSeed = true;
    GameServerOptions slowSeed;
    slowSeed.seedDelayMs = 6000; // well after the client's 3 s, even when its thread starts late
    GameServerOptions closeBeforeSeed;
    closeBeforeSeed.seedDelayMs = 0;
    test_support::RefusingPort refusing;
    // Code 2 is a failure before the connect thread starts, 3 a connect that did not succeed, and
    // 4 a failure while the seed is read. The status is the code times 1000 plus 2.
    const std::vector<Case> cases = {
        {"refused", nullptr, refusing.port(), "GameServerDisconnect: 3", 3002},
        {"port out of range", nullptr, 70000, "GameServerDisconnect: 2, ", 2002},
        {"seed not hexadecimal", [&] { return startPeer(badSeed); }, 0, "GameServerDisconnect: 4, ", 4002},
        {"seed later than the time-out", [&] { return startPeer(slowSeed); }, 0, "GameServerDisconnect: 4, ",
         4002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        log.clear();
        auto peer = c.peer ? c.peer() : nullptr;
        mgr->ConnectServer("127.0.0.1", peer ? peer->port() : c.port);
        // The manager arms its failure timer before it writes this line. Once the line is seen,
        // the timer is on the bus and the frames below count from its start.
        ASSERT_TRUE(waitFor([&] { return log.contains(c.logLine); }, 30s));
        EXPECT_FALSE(mgr->workerRunning());
        // 2.95 s is just short of the 3 s delay. The next 0.1 s fires the timer at 3.05 s, and
        // 0.11 s more covers the delay of the status itself.
        frame(2.95f);
        EXPECT_TRUE(statuses.empty());
        frame(0.1f);
        frame(0.11f);
        EXPECT_EQ(statuses, std::vector<std::int32_t>{c.status});
        // Five more seconds would bring out a connect time-out that had been left armed, as an
        // extra 1002.
        frame(5.0f);
        EXPECT_EQ(statuses, std::vector<std::int32_t>{c.status});
        // The failed client stays until the next connect or disconnect.
        EXPECT_TRUE(mgr->hasClient());
        mgr->DisconnectServer();
        EXPECT_FALSE(mgr->hasClient());
    }
}

// Whatever breaks the stream, the worker ends with one empty marker in the receive queue, and
// Update turns it into one status. A peer that simply closes counts as a failure too, because the
// client did not ask for the end.
TEST_F(TcpMgrTest, EveryWorkerFailureIs5002ExactlyOnceInTheFrameAfter) {
    for (PeerFault f : {PeerFault::GarbageHeader, PeerFault::TruncatedFrame, PeerFault::BadZlib,
                        PeerFault::CloseMidFrame, PeerFault::Close}) {
        SCOPED_TRACE(tools::peerFaultName(f));
        statuses.clear();
        texts.clear();
        log.clear();
        GameServerOptions o;
        o.fault = f;
        o.faultAfterMs = 1000; // after connect() has seen the connection reported, on a slow machine too
        auto peer = startPeer(o);
        connect(*peer);
        // The single entry is the worker's failure marker, not a text; it waits until Update takes
        // it.
        ASSERT_TRUE(waitFor([&] { return mgr->pendingReceivedCount() == 1; }));
        EXPECT_TRUE(statuses.empty());
        mgr->Update();
        // Only Update has run, without any game time on the bus: this status is sent at once,
        // unlike the delayed ones of the connect phase.
        EXPECT_EQ(statuses, std::vector<std::int32_t>{5002});
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(log.count(LogLevel::Error), 2u); // the worker's line and the report's
        EXPECT_TRUE(log.contains("SendAndRevMsgThread Exception: "));
        EXPECT_TRUE(log.contains("GameServerDisconnect: 5,  "));
        std::this_thread::sleep_for(50ms);
        // Five seconds of game time show that neither a second marker nor a timer repeats the
        // report.
        for (int i = 0; i < 5; ++i) frame(1.0f);
        EXPECT_EQ(statuses, std::vector<std::int32_t>{5002});
        mgr->DisconnectServer();
    }
}

TEST_F(TcpMgrTest, DisconnectServerIsSilentAndNeverHangsOnABlockedWorker) {
    GameServerOptions o;
    o.fault = PeerFault::Silence;
    auto peer = startPeer(o);
    connect(*peer);
    // Half a frame: the worker now waits inside a read.
    auto frameStart =
        GameServerPeer::serverFrame("{\"cmd\":\"long\",\"text\":\"never finished\"}", 4, o.seed);
    // Six bytes are too few for the whole frame, so the decoder keeps waiting for the rest and the
    // worker cannot get back to its closing checks by itself.
    frameStart.resize(6);
    ASSERT_TRUE(peer->sendRaw(frameStart));
    std::this_thread::sleep_for(50ms);
    // Closing the socket releases the blocked read. The worker then finds the closing flag set and
    // returns without a log line or a marker, which is what lets the join inside this call finish.
    mgr->DisconnectServer();
    EXPECT_FALSE(mgr->workerRunning());
    EXPECT_FALSE(mgr->hasClient());
    EXPECT_TRUE(mgr->isSendRevClosing());
    for (int i = 0; i < 5; ++i) frame(1.0f);
    EXPECT_TRUE(statuses.empty());
    for (auto& t : log.texts(LogLevel::Error)) ADD_FAILURE() << t;
    // A second disconnect, and one while a connect is still pending, do nothing either.
    mgr->DisconnectServer();
    GameServerOptions stall;
    stall.stallConnectsMs = 5000;
    auto stalled = startPeer(stall);
    mgr->ConnectServer("127.0.0.1", stalled->port());
    mgr->DisconnectServer();
    // Five seconds is well past the 3 s limit, so a time-out left behind by the abandoned connect
    // would show up as 1002.
    for (int i = 0; i < 5; ++i) frame(1.0f);
    EXPECT_TRUE(statuses.empty());
}

TEST_F(TcpMgrTest, ReconnectBeforeAnyConnectDoesNothing) {
    // No host has been cached yet, so there is nothing to connect to and no attempt is started.
    mgr->ReconnectServer();
    EXPECT_FALSE(mgr->hasClient());
    for (int i = 0; i < 5; ++i) frame(1.0f);
    EXPECT_TRUE(statuses.empty());
    for (auto& t : log.texts(LogLevel::Error)) ADD_FAILURE() << t;
}

TEST_F(TcpMgrTest, SendBeforeTheFirstConnectionDropsWithOneLine) {
    log.clear();
    mgr->SendMsg("login", "{\"cmd\":\"login\",\"pw\":\"hunter2\"}");
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_FALSE(log.contains("hunter2"));
    // The send queue is created by the first successful connection. Before that the message is
    // dropped, not kept for later.
    EXPECT_EQ(mgr->pendingSendCount(), 0u);
}

TEST_F(TcpMgrTest, MessagesQueuedAfterADisconnectAreDroppedByTheNextConnect) {
    auto peer = startPeer();
    connect(*peer);
    mgr->DisconnectServer();
    mgr->SendMsg("stale", "{\"cmd\":\"stale\"}");
    // DisconnectServer empties the send queue but leaves it in place, so a message sent now is
    // accepted and counted.
    EXPECT_EQ(mgr->pendingSendCount(), 1u);
    mgr->ReconnectServer();
    ASSERT_TRUE(waitFor([&] { return mgr->workerRunning(); }));
    ASSERT_TRUE(pumpUntil([&] { return statuses == std::vector<std::int32_t>{1}; }));
    // The new connection came with a queue of its own, and the stale message stayed behind in the
    // old one.
    EXPECT_EQ(mgr->pendingSendCount(), 0u);
    mgr->SendMsg("fresh", "{\"cmd\":\"fresh\"}");
    ASSERT_TRUE(peer->waitForReceived(1, 30s));
    ASSERT_TRUE(pumpUntil([&] { return !texts.empty(); }));
    // The server saw only the fresh message, although both connections went to the same peer.
    EXPECT_EQ(peer->received(), std::vector<std::string>{"{\"cmd\":\"fresh\"}"});
    EXPECT_EQ(peer->connectionCount(), 2u);
}

TEST_F(TcpMgrTest, TheLongFormOpensWithItsFourBytesAndUsesEightDigits) {
    GameServerOptions o;
    o.headerDigits = 8;
    o.seed = 7;
    auto peer = startPeer(o);
    // Must be set before connecting: ConnectServer copies the value for the attempt, and a later
    // change would not reach this connection.
    mgr->TcpMsgLen = 8;
    connect(*peer);
    mgr->SendMsg("hello", "{\"cmd\":\"hello\"}");
    ASSERT_TRUE(peer->waitForReceived(1, 30s));
    ASSERT_TRUE(pumpUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(peer->openings(), (std::vector<std::vector<std::uint8_t>>{{0x53, 0x01, 0x00, 0x00}}));
    EXPECT_EQ(peer->received(), std::vector<std::string>{"{\"cmd\":\"hello\"}"});
    EXPECT_NE(texts[0].find("\"cmd\":\"hello\""), std::string::npos);
}

TEST_F(TcpMgrTest, ConnectingAgainReplacesTheConnectionWithoutAReport) {
    auto peer = startPeer();
    connect(*peer);
    // There is no DisconnectServer here on purpose; ConnectServer closes the old connection itself
    // before it starts the new one.
    mgr->ConnectServer("127.0.0.1", peer->port());
    ASSERT_TRUE(waitFor([&] { return mgr->workerRunning(); }));
    ASSERT_TRUE(pumpUntil([&] { return !statuses.empty(); }));
    frame(1.0f);
    // The single 1 belongs to the second connection. The end of the first was requested, so no
    // 5002 appears beside it.
    EXPECT_EQ(statuses, std::vector<std::int32_t>{1});
    mgr->Destroy();
    EXPECT_FALSE(mgr->hasClient());
}

// Only the second piece of the text counts, and it must be exactly "ipv6". "::1&&ipv6&&x"
// therefore gives "::1" and ignores the x, while "a&&IPV6" and "example.org&&ipv4" come back
// whole, marker included, as IPv4.
TEST(ZqTcpMgrStatic, GetIPTypeReadsTheIpv6Marker) {
    struct Case {
        const char* in;
        const char* address;
        AddressFamily family;
    };
    for (const Case c : {Case{"example.org&&ipv6", "example.org", AddressFamily::InterNetworkV6},
                         Case{"::1&&ipv6&&x", "::1", AddressFamily::InterNetworkV6},
                         Case{"example.org", "example.org", AddressFamily::InterNetwork},
                         Case{"example.org&&ipv4", "example.org&&ipv4", AddressFamily::InterNetwork},
                         Case{"a&&IPV6", "a&&IPV6", AddressFamily::InterNetwork},
                         Case{"", "", AddressFamily::InterNetwork}}) {
        const auto [address, family] = ZqTcpMgr::GetIPType(c.in, "8000");
        EXPECT_EQ(address, c.address) << c.in;
        EXPECT_EQ(family, c.family) << c.in;
    }
}

TEST(ZqTcpMgrStatic, PerNameHandlersCombineAndComeOff) {
    LogCapture log;
    // Needed before the manager is built, since the constructor fills MacAddr from the Android
    // side.
    installAndroidHelperStandIn();
    ZqTcpMgr mgr;
    EXPECT_FALSE(mgr.MacAddr.empty());
    int calls = 0;
    // The two handlers do the same work but are made separately, so they are not equal and can be
    // removed one by one.
    auto a = ZqTcpMgr::MsgHandler::from([&](const std::string&) { ++calls; });
    auto b = ZqTcpMgr::MsgHandler::from([&](const std::string&) { ++calls; });
    mgr.RegisterMsg("bag", a);
    mgr.RegisterMsg("bag", b);
    mgr.RegisterMsg("bag", a);
    // A handler registered twice is kept twice.
    EXPECT_EQ(mgr.RegisteredMsgHandlerCount("bag"), 3u);
    // One call removes one registration: of a, b, a there remain two, and a is still among them.
    mgr.UnregisterMsg("bag", a);
    EXPECT_EQ(mgr.RegisteredMsgHandlerCount("bag"), 2u);
    // A name without handlers is ignored.
    mgr.UnregisterMsg("none", a);
    mgr.UnregisterMsg("bag", b);
    mgr.UnregisterMsg("bag", a);
    EXPECT_EQ(mgr.RegisteredMsgHandlerCount("bag"), 0u);
    mgr.RegisterMsg("x", a);
    mgr.Destroy();
    EXPECT_EQ(mgr.RegisteredMsgHandlerCount("x"), 0u);
    // Registering and removing must not run a handler.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mgr.TcpMsgLen, 4);
    EXPECT_TRUE(mgr.checkIpv6);
    EXPECT_EQ(mgr.netLatency(), -1);
}

} // namespace
} // namespace zq
