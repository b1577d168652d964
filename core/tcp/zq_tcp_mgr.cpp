/*
 * Runs the game-server connection on background threads and hands its results to the main thread.
 * ConnectServer starts a connect thread; connectCallback reads the seed there and installs a
 * Connection with fresh queues; workerLoop sends and receives on it; Update drains the received
 * texts into the scripts' routing function. tcpClient_ marks the current attempt, and a thread
 * whose client is no longer stored there gives up quietly. mu_ guards that pointer, the queue
 * pointers and the thread handles, and is released before a thread is joined. Failures reach the
 * event bus as status numbers.
 */
#include "core/tcp/zq_tcp_mgr.h"

#include "core/common/zq_singleton.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/net/frame_decoder.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/net/dns.h"
#include "sdk/android_plugin.h"

#include <pthread.h>

#include <chrono>
#include <stdexcept>
#include <system_error>

namespace zq {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock, so changing the device's time cannot distort a latency. Only differences between
// two values mean something.
std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The connection's socket as the frame functions see it.
class SocketReader : public ByteReader {
public:
    explicit SocketReader(TcpClient& c) : c_(c) {}
    std::size_t read(std::span<std::uint8_t> buf) override { return c_.Receive(buf); }

private:
    TcpClient& c_;
};

// Holds a plain reference, so the client must outlive the writer; the callers hold a shared_ptr to
// it meanwhile.
class SocketWriter : public ByteWriter {
public:
    explicit SocketWriter(TcpClient& c) : c_(c) {}
    void write(std::span<const std::uint8_t> bytes) override { c_.Send(bytes); }

private:
    TcpClient& c_;
};

// Linux allows 16 bytes for a thread name, terminator included, and refuses longer ones. At most
// 15 characters are copied, and the zeroed buffer supplies the terminator that copy() does not
// write.
void nameThisThread(std::string_view name) {
    char buf[16] = {};
    name.copy(buf, sizeof buf - 1);
    pthread_setname_np(pthread_self(), buf);
}

} // namespace

ZqTcpMgr::ZqTcpMgr() : MacAddr(AndroidPlugin::GetMacAddress()), sendPingPongTime_(nowMicros()) {}

ZqTcpMgr::~ZqTcpMgr() {
    // First, so that pending attempts find they are no longer current and install no new worker.
    // Their threads use this object and must then be joined before it goes.
    DisconnectServer();
    reapConnectThreads(true);
}

void ZqTcpMgr::Init() { MacAddr = AndroidPlugin::GetMacAddress(); }

void ZqTcpMgr::Destroy() {
    DisconnectServer();
    msgHandlerDic_.clear();
}

// ---- receive queue ------------------------------------------------------

void ZqTcpMgr::ReceiveQueue::push(std::optional<std::string> item) {
    std::lock_guard lk(mu);
    items.push_back(std::move(item));
}

// Two levels of optional: an empty outer value means the queue has nothing, while an empty inner
// value is an entry, the worker's failure marker.
std::optional<std::optional<std::string>> ZqTcpMgr::ReceiveQueue::pop() {
    std::lock_guard lk(mu);
    if (items.empty()) return std::nullopt;
    auto item = std::move(items.front());
    items.pop_front();
    return item;
}

void ZqTcpMgr::ReceiveQueue::clear() {
    // Declared before the lock, so it is destroyed after the unlock and the old texts are freed
    // without holding up the worker.
    std::deque<std::optional<std::string>> dropped;
    std::lock_guard lk(mu);
    dropped.swap(items);
}

std::size_t ZqTcpMgr::ReceiveQueue::size() {
    std::lock_guard lk(mu);
    return items.size();
}

void ZqTcpMgr::enqueueReceived(std::optional<std::string> text) {
    std::shared_ptr<ReceiveQueue> q;
    {
        std::lock_guard lk(mu_);
        if (!listReceiving_) listReceiving_ = std::make_shared<ReceiveQueue>();
        q = listReceiving_;
    }
    q->push(std::move(text));
}

// ---- status reports -----------------------------------------------------

void ZqTcpMgr::SendGameServerDisconnectEvent(int code, bool isTimerEvent, const std::string& exceptionMsg) {
    EngineLog::instance().error("GameServerDisconnect: " + std::to_string(code) + ", " +
                                (isTimerEvent ? "TimerEvent, " : "") + " " + exceptionMsg);
    // Code 1 gives 1002, code 5 gives 5002; a successful connection is reported as plain 1.
    const std::int32_t value = code * 1000 + 2;
    if (isTimerEvent)
        ZqEventMgr::Instance().SendTimerEvent(ZqEventType::CORE_CONNECTION_STATUS, value,
                                              STATUS_DELAY_SECONDS, 1);
    else ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_CONNECTION_STATUS, value);
}

// Two delays follow each other: this timer, then the status delay added by the timer form of the
// report, about 3.1 s in all. The handler captures only the code, so it does not depend on the
// manager still existing.
void ZqTcpMgr::scheduleFailure(int code) {
    ZqEventMgr::Instance().SendTimerHandlerEvent(ZqEventType::CORE_DEFAULT, EventNoneHandler::from([code] {
                                                     SendGameServerDisconnectEvent(code, true, "");
                                                 }),
                                                 FAILURE_REPORT_DELAY_SECONDS, 1);
}

bool ZqTcpMgr::onIos() {
    Engine* e = Engine::tryCurrent();
    return e && e->application().platform == "IPhonePlayer";
}

// ---- connecting ---------------------------------------------------------

void ZqTcpMgr::ConnectServer(const std::string& host, std::int32_t port) {
    cachedIp = host;
    cachedPort = port;
    if (hasClient()) DisconnectServer();
    reapConnectThreads(false);

    auto& bus = ZqEventMgr::Instance();
    bool timeoutArmed = false;
    try {
        AddressFamily family = AddressFamily::InterNetwork;
        // Without a lookup, or when the lookup finds nothing, the host text itself is used with an
        // IPv4 socket.
        std::string address = cachedIp;
        if (onIos() || checkIpv6) {
            const auto addresses = Dns::GetHostAddresses(cachedIp);
            if (!addresses.empty()) {
                address = addresses.front().text;
                family = addresses.front().family;
            } else {
                EngineLog::instance().error("Dns.GetHostAddresses Error !!!!");
            }
        }
        auto client = std::make_shared<TcpClient>(family);
        {
            std::lock_guard lk(mu_);
            tcpClient_ = client;
        }
        bus.RemoveTimerEvent(ZqEventType::CORE_TCP_CLIENT_CONNECT_TIMEOUT);
        // Throws on a port out of range. The client is already stored by then, so hasClient()
        // stays true after this failure until the next connect or disconnect.
        TcpClient::CheckPort(port);
        // Armed before the connect begins: on loopback the callback can run
        // before the next statement, and its cancel would miss a later arm.
        bus.SendTimerHandlerEvent(ZqEventType::CORE_TCP_CLIENT_CONNECT_TIMEOUT,
                                  EventNoneHandler::from([] { SendGameServerDisconnectEvent(1, true, ""); }),
                                  CONNECT_TIMEOUT_SECONDS, 1);
        timeoutArmed = true;

        auto done = std::make_shared<std::atomic<bool>>(false);
        // Copied here because the scripts may change the field while the connect thread is
        // running.
        const std::int32_t msgLen = TcpMsgLen;
        std::thread t([this, client, address, port, msgLen, done] {
            client->Connect(address, port);
            connectCallback(client, address, port, msgLen);
            // Set last, so that reapConnectThreads(false) joins only threads with nothing left to
            // do and does not wait for a slow connect.
            done->store(true);
        });
        std::lock_guard lk(mu_);
        connectThreads_.push_back(ConnectThread{std::move(t), client, std::move(done)});
    } catch (const std::exception& e) {
        // Starting the thread can still throw after the timer was armed. Without this removal the
        // same attempt would report 1002 as well as 2002.
        if (timeoutArmed) bus.RemoveTimerEvent(ZqEventType::CORE_TCP_CLIENT_CONNECT_TIMEOUT);
        scheduleFailure(2);
        EngineLog::instance().error(std::string("GameServerDisconnect: 2, ") + e.what());
    }
}

// The client pointer identifies the attempt: DisconnectServer clears it and a new ConnectServer
// replaces it, so an older thread no longer matches.
bool ZqTcpMgr::isCurrent(const std::shared_ptr<TcpClient>& client) const {
    std::lock_guard lk(mu_);
    return tcpClient_ == client;
}

void ZqTcpMgr::connectCallback(const std::shared_ptr<TcpClient>& client, const std::string&, std::int32_t,
                               std::int32_t tcpMsgLen) {
    auto& bus = ZqEventMgr::Instance();
    {
        // An attempt that was given up must not cancel its successor's time-out.
        std::lock_guard lk(mu_);
        if (tcpClient_ != client) return;
        bus.RemoveTimerEvent(ZqEventType::CORE_TCP_CLIENT_CONNECT_TIMEOUT);
    }
    try {
        if (!client->HasSocket() || !client->Connected()) {
            // A connect given up by DisconnectServer stays silent.
            if (!isCurrent(client)) return;
            // Armed before the line is logged, so whoever sees the line can rely on the timer
            // being on the bus.
            scheduleFailure(3);
            EngineLog::instance().error("GameServerDisconnect: 3");
            return;
        }
        // Exactly four bytes, however the server's writes are cut, and no
        // longer than the connect time-out allows for them.
        client->SetReceiveTimeout(
            std::chrono::milliseconds(static_cast<int>(CONNECT_TIMEOUT_SECONDS * 1000)));
        SocketReader reader(*client);
        ConnectionSeed seed;
        try {
            seed = ReadSeed(reader);
        } catch (const std::system_error& e) {
            // The prefix tells in the log that the failure came while waiting for the seed. The
            // outer catch then reports it as code 4.
            throw std::runtime_error(std::string("connection seed: ") + e.what());
        }
        client->SetReceiveTimeout(std::chrono::milliseconds(0));
        client->SetNoDelay(true);

        auto conn = std::make_shared<Connection>();
        conn->client = client;
        conn->form.TcpMsgLen = tcpMsgLen;
        conn->form.Seed = seed.Seed;
        conn->sending = std::make_shared<SendQueue>();
        conn->receiving = std::make_shared<ReceiveQueue>();
        // Only the eight-digit form has an opening. It is written before the worker exists, so no
        // message frame can get ahead of it.
        if (tcpMsgLen == 8) {
            SocketWriter writer(*client);
            WriteOpening(writer, conn->form);
            writer.flush();
        }

        std::thread previous;
        {
            // Check and installation share one lock. A DisconnectServer on another thread comes
            // either before, and the attempt stops here, or after, and finds the worker and the
            // connection to take down.
            std::lock_guard lk(mu_);
            if (tcpClient_ != client) return; // disconnected meanwhile: nothing to report
            seed_ = seed.Seed;
            seedHex_ = seed.SeedHex;
            connection_ = conn;
            listSending_ = conn->sending;
            listReceiving_ = conn->receiving;
            // Must be cleared before the worker starts, since the worker leaves at its first check
            // while this is set.
            isSendRevClosing_ = false;
            previous = std::move(sendAndRevMsgThread_);
            sendAndRevMsgThread_ = std::thread([this, conn] {
                nameThisThread(WORKER_NAME);
                workerLoop(conn);
            });
            // Posted before the connection becomes visible, so whoever sees
            // it established also finds its status on the way.
            bus.SendTimerEvent(ZqEventType::CORE_CONNECTION_STATUS, std::int32_t{1}, STATUS_DELAY_SECONDS, 1);
        }
        if (previous.joinable()) previous.join();
    } catch (const std::exception& e) {
        if (!isCurrent(client)) return;
        scheduleFailure(4);
        EngineLog::instance().error(std::string("GameServerDisconnect: 4, ") + e.what());
    }
}

void ZqTcpMgr::ReconnectServer() {
    // Uses the arguments of the last ConnectServer, even if that attempt failed; an empty host or
    // a port of 0 or less starts nothing.
    if (!cachedIp.empty() && cachedPort > 0) ConnectServer(cachedIp, cachedPort);
}

// The threads are moved out under the lock and joined without it, because connectCallback takes
// mu_ itself and a join under the lock could wait forever. With all set, their sockets are closed
// first, which releases a connect or seed read still in progress.
void ZqTcpMgr::reapConnectThreads(bool all) {
    std::vector<ConnectThread> finished;
    {
        std::lock_guard lk(mu_);
        for (auto it = connectThreads_.begin(); it != connectThreads_.end();) {
            if (all || it->done->load()) {
                finished.push_back(std::move(*it));
                it = connectThreads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& t : finished) {
        if (all) t.client->Close();
        if (t.thread.joinable()) t.thread.join();
    }
}

// ---- the worker ---------------------------------------------------------

void ZqTcpMgr::workerLoop(const std::shared_ptr<Connection>& conn) {
    TcpClient& client = *conn->client;
    SocketReader reader(client);
    SocketWriter writer(client);
    FrameDecoder decoder;
    try {
        for (;;) {
            // Two flags, because the next connect clears the manager's one, while the connection's
            // own stays set.
            if (isSendRevClosing_.load() || conn->closing.load()) return;
            if (!client.HasSocket() || !client.Connected()) return;

            // GetItem blocks on an empty queue, which would stop reading as well, hence the count
            // first. If DisconnectServer clears the queue in between, its Close releases the call
            // with a null item.
            if (conn->sending->Count() > 0) {
                auto item = conn->sending->GetItem();
                if (item && !item->Name.empty()) {
                    // The clock starts only while no latency is known. A further ping sent before
                    // the answer arrives starts it again.
                    if (netLatency_.load() == -1 && item->Name.find(PING_PONG_NAME) != std::string::npos)
                        sendPingPongTime_.store(nowMicros());
                    client.SetNoDelay(true);
                    Encode(writer, item->Content, conn->form);
                    writer.flush();
                    ZqMsgBody::Dispose(std::move(item));
                }
            }

            switch (client.PollRead()) {
            case TcpClient::ReadState::Data: {
                std::string text(decoder.decode(reader, conn->form));
                // An empty text is not queued, because Update would take it for a failure.
                if (!text.empty()) {
                    std::int32_t expected = -1;
                    if (netLatency_.load() == -1 && text.find(PING_PONG_NAME) != std::string::npos) {
                        const auto ms = (nowMicros() - sendPingPongTime_.load()) / 1000;
                        // Whole milliseconds, rounded down: 30900 microseconds give 30. The
                        // exchange stores the value only if the latency is still -1, so one set in
                        // the meantime is kept.
                        netLatency_.compare_exchange_strong(expected, static_cast<std::int32_t>(ms));
                    }
                    conn->receiving->push(std::move(text));
                }
                break;
            }
            case TcpClient::ReadState::Ended:
                throw std::runtime_error("the game server closed the connection");
            case TcpClient::ReadState::Failed:
                throw std::runtime_error("socket error: " + client.lastError());
            case TcpClient::ReadState::Idle:
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } catch (const std::exception& e) {
        // The end DisconnectServer asked for is not a failure.
        if (isSendRevClosing_.load() || conn->closing.load()) return;
        EngineLog::instance().error(std::string("SendAndRevMsgThread Exception: ") + e.what());
        // The failure travels in the same queue as the texts, so those received before it are
        // delivered first and the status is sent from Update, not from this thread.
        conn->receiving->push(std::nullopt);
    }
}

// ---- disconnecting ------------------------------------------------------

void ZqTcpMgr::DisconnectServer() {
    try {
        // Set before the socket is closed: a worker woken by the close must already see that the
        // end was intended, or it would report a failure.
        isSendRevClosing_ = true;
        std::shared_ptr<TcpClient> client;
        std::shared_ptr<Connection> conn;
        std::thread worker;
        {
            std::lock_guard lk(mu_);
            // The queue is emptied and closed but the pointer stays. Messages sent while
            // disconnected land there and are left behind when the next connection brings its own
            // queue.
            if (listSending_) {
                listSending_->Clear();
                listSending_->Close();
            }
            if (listReceiving_) listReceiving_->clear();
            client = std::move(tcpClient_);
            tcpClient_.reset();
            conn = std::move(connection_);
            connection_.reset();
            worker = std::move(sendAndRevMsgThread_);
        }
        if (conn) {
            conn->closing = true;
            conn->client->Close();
        }
        // Shut down whether or not it reports itself connected: a worker or a
        // seed read blocked on it is released, a pending connect given up.
        if (client) {
            client->Close();
            // A connect given up here must not report its time-out later.
            ZqEventMgr::Instance().RemoveTimerEvent(ZqEventType::CORE_TCP_CLIENT_CONNECT_TIMEOUT);
        }
        // Joined after the sockets are closed, since a worker blocked in a read would otherwise
        // not return, and outside the lock.
        if (worker.joinable()) worker.join();
    } catch (const std::exception& e) {
        EngineLog::instance().info(std::string("DisconnectServer Exception: ") + e.what());
    }
}

// ---- messages -----------------------------------------------------------

void ZqTcpMgr::SendMsg(const std::string& name, const std::string& content) {
    std::shared_ptr<SendQueue> q;
    {
        std::lock_guard lk(mu_);
        q = listSending_;
    }
    if (!q) {
        EngineLog::instance().warning("SendMsg: no game-server connection yet, message \"" + name +
                                      "\" dropped");
        return;
    }
    auto body = ZqMsgBody::Create();
    body->Name = name;
    body->Content = content;
    q->Submit(std::move(body));
}

void ZqTcpMgr::RegisterMsg(const std::string& msgName, MsgHandler handler) {
    if (!handler) return;
    msgHandlerDic_[msgName].push_back(std::move(handler));
}

void ZqTcpMgr::UnregisterMsg(const std::string& msgName, const MsgHandler& handler) {
    auto it = msgHandlerDic_.find(msgName);
    if (it == msgHandlerDic_.end()) return;
    auto& list = it->second;
    // Searches from the back, so the latest equal registration goes: a, b, a without a leaves a,
    // b. A reverse iterator's base() lies one element behind it, hence the step forward before the
    // erase.
    for (auto h = list.rbegin(); h != list.rend(); ++h) {
        if (*h == handler) {
            list.erase(std::next(h).base());
            break;
        }
    }
    if (list.empty()) msgHandlerDic_.erase(it);
}

std::size_t ZqTcpMgr::RegisteredMsgHandlerCount(const std::string& msgName) const {
    auto it = msgHandlerDic_.find(msgName);
    return it == msgHandlerDic_.end() ? 0 : it->second.size();
}

void ZqTcpMgr::Update() {
    // The queue is looked up again for each entry and no lock is held during the handler, because
    // a handler may disconnect or reconnect and so clear or replace the queue.
    for (;;) {
        std::shared_ptr<ReceiveQueue> q;
        {
            std::lock_guard lk(mu_);
            q = listReceiving_;
        }
        if (!q) return;
        auto entry = q->pop();
        if (!entry) return;
        if (*entry && !(*entry)->empty()) {
            if (luaMsgRouting_) luaMsgRouting_(**entry);
        } else {
            SendGameServerDisconnectEvent(5, false, "");
        }
    }
}

std::pair<std::string, AddressFamily> ZqTcpMgr::GetIPType(const std::string& serverIp, const std::string&) {
    // The added marker guarantees a second piece: "example.org" splits into "example.org" and
    // "ipv4", while "example.org&&ipv6" has "ipv6" there and the addition comes third.
    const std::string joined = serverIp + "&&ipv4";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = joined.find("&&", start);
        pieces.push_back(joined.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 2;
    }
    if (pieces.size() > 1 && pieces[1] == "ipv6") return {pieces[0], AddressFamily::InterNetworkV6};
    return {serverIp, AddressFamily::InterNetwork};
}

// ---- state --------------------------------------------------------------

std::int32_t ZqTcpMgr::Seed() const {
    std::lock_guard lk(mu_);
    return seed_;
}

std::string ZqTcpMgr::SeedHex() const {
    std::lock_guard lk(mu_);
    return seedHex_;
}

// True from the start of an attempt until DisconnectServer, even if the connect failed.
bool ZqTcpMgr::hasClient() const {
    std::lock_guard lk(mu_);
    return tcpClient_ != nullptr;
}

// Tells whether a worker was started and not yet taken down. It stays true after a worker has
// ended by a failure, until DisconnectServer joins it.
bool ZqTcpMgr::workerRunning() const {
    std::lock_guard lk(mu_);
    return sendAndRevMsgThread_.joinable();
}

std::size_t ZqTcpMgr::pendingSendCount() const {
    std::lock_guard lk(mu_);
    return listSending_ ? listSending_->Count() : 0;
}

std::size_t ZqTcpMgr::pendingReceivedCount() const {
    std::shared_ptr<ReceiveQueue> q;
    {
        std::lock_guard lk(mu_);
        q = listReceiving_;
    }
    return q ? q->size() : 0;
}

} // namespace zq
