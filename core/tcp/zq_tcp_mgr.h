#pragma once
#include "core/common/zq_singleton.h"
#include "core/net/zq_frame_format.h"
#include "core/tcp/blocking_queue.h"
#include "core/tcp/zq_msg_body.h"
#include "platform/base/delegate.h"
#include "platform/net/tcp_client.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zq {

// The client's single connection to the game server: one TCP socket carrying
// the scripts' JSON texts as frames (core/net). The scripts connect, queue
// outgoing texts and register one routing function for every incoming text.
//
// Threads:
// - main thread: ConnectServer (with its blocking name lookup),
//   DisconnectServer, SendMsg, Update, and the timed status handlers;
// - a connect thread per attempt, which finishes the connect, reads the seed
//   and starts the worker ("the callback");
// - the worker "sendAndRevMsgThread", which alone reads and writes an
//   established socket, one message each way per pass, 5 ms between passes.
// Everything for the scripts reaches the main thread through the event bus
// (status, event 1004) or the receive queue (texts, delivered by Update).
class ZqTcpMgr : public ZqSingleton<ZqTcpMgr> {
public:
    using MsgHandler = Delegate<void(const std::string&)>;

    static constexpr std::string_view PING_PONG_NAME = "ping";
    static constexpr std::string_view HEART_BEAT_NAME = "heart_beat";
    // The OS keeps 15 characters of a thread name; the worker's full name is this.
    static constexpr std::string_view WORKER_NAME = "sendAndRevMsgThread";
    static constexpr float CONNECT_TIMEOUT_SECONDS = 3.0f;
    static constexpr float STATUS_DELAY_SECONDS = 0.1f;
    static constexpr float FAILURE_REPORT_DELAY_SECONDS = 3.0f;

    ZqTcpMgr();
    ~ZqTcpMgr();
    ZqTcpMgr(const ZqTcpMgr&) = delete;
    ZqTcpMgr& operator=(const ZqTcpMgr&) = delete;

    // Fields the scripts read and write (main thread).
    std::int32_t TcpMsgLen = 4; // header digits: 4, or 8 for the long form
    std::string MacAddr;
    bool checkIpv6 = true;
    std::string cachedIp;
    std::int32_t cachedPort = 0;

    std::int32_t netLatency() const noexcept { return netLatency_.load(); }
    void setNetLatency(std::int32_t ms) noexcept { netLatency_.store(ms); }

    void Init();
    void Cleanup() {}
    // DisconnectServer, then forgets the per-name handlers.
    void Destroy();

    // Starts connecting and returns; the outcome arrives as event 1004.
    void ConnectServer(const std::string& host, std::int32_t port);
    // ConnectServer with the last host and port, if there were any.
    void ReconnectServer();
    // Closes the connection and waits for the worker; reports nothing.
    void DisconnectServer();

    void RegisterLuaMsgRouting(MsgHandler routing) { luaMsgRouting_ = std::move(routing); }
    // Queues a text for the worker. Before the first established connection
    // there is no queue: the text is dropped with one log line.
    void SendMsg(const std::string& name, const std::string& content);

    void RegisterMsg(const std::string& msgName, MsgHandler handler);
    void UnregisterMsg(const std::string& msgName, const MsgHandler& handler);
    std::size_t RegisteredMsgHandlerCount(const std::string& msgName) const;

    // Main thread, once per frame: every queued text to the routing function,
    // in order; a worker failure as status 5002.
    void Update();

    // Tracing hooks; silent, since message contents are never logged.
    void PrintSendMsg(const ZqMsgBody&) {}
    void PrintRevMsg(const std::string&) {}

    // "host&&ipv6" names an IPv6 host; anything else stays as given, IPv4.
    static std::pair<std::string, AddressFamily> GetIPType(const std::string& serverIp,
                                                           const std::string& serverPorts);

    // Writes the failure line and sends event 1004 with code * 1000 + 2:
    // after 0.1 s when timed, else at once.
    static void SendGameServerDisconnectEvent(int code, bool isTimerEvent, const std::string& exceptionMsg);

    // State for tests and diagnostics.
    std::int32_t Seed() const;
    std::string SeedHex() const;
    bool hasClient() const;
    bool workerRunning() const;
    std::size_t pendingSendCount() const;
    std::size_t pendingReceivedCount() const;
    bool isSendRevClosing() const noexcept { return isSendRevClosing_.load(); }

    // A received text (or a failure entry, none) as the worker queues it;
    // makes the receive queue when there is none yet.
    void enqueueReceived(std::optional<std::string> text);

private:
    struct ReceiveQueue {
        std::mutex mu;
        std::deque<std::optional<std::string>> items;
        void push(std::optional<std::string> item);
        std::optional<std::optional<std::string>> pop();
        void clear();
        std::size_t size();
    };
    using SendQueue = BlockingQueue<ZqMsgBody>;

    // One established connection: what the worker works on.
    struct Connection {
        std::shared_ptr<TcpClient> client;
        FrameForm form;
        std::shared_ptr<SendQueue> sending;
        std::shared_ptr<ReceiveQueue> receiving;
        std::atomic<bool> closing{false};
    };

    struct ConnectThread {
        std::thread thread;
        std::shared_ptr<TcpClient> client;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void connectCallback(const std::shared_ptr<TcpClient>& client, const std::string& address,
                         std::int32_t port, std::int32_t tcpMsgLen);
    bool isCurrent(const std::shared_ptr<TcpClient>& client) const;
    void workerLoop(const std::shared_ptr<Connection>& conn);
    void reapConnectThreads(bool all);
    static void scheduleFailure(int code);
    static bool onIos();

    mutable std::mutex mu_; // guards what the connect threads touch below
    std::shared_ptr<TcpClient> tcpClient_;
    std::shared_ptr<Connection> connection_;
    std::shared_ptr<SendQueue> listSending_;
    std::shared_ptr<ReceiveQueue> listReceiving_;
    std::thread sendAndRevMsgThread_;
    std::int32_t seed_ = 0;
    std::string seedHex_;
    std::vector<ConnectThread> connectThreads_;

    std::atomic<bool> isSendRevClosing_{false};
    std::atomic<std::int32_t> netLatency_{-1};
    // When the measured ping was sent, in steady-clock microseconds.
    std::atomic<std::int64_t> sendPingPongTime_;

    MsgHandler luaMsgRouting_;
    std::map<std::string, std::vector<MsgHandler>> msgHandlerDic_;
};

} // namespace zq
