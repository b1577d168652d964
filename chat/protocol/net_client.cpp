/*
 * Runs one WebSocket chat connection from the signed upgrade to its end. ConnectServer posts the
 * connect to the network thread; incoming messages pass through HandleResp to the registered
 * receiver, and SendMessage numbers and queues outgoing ones. Either Exit or the failure path sets
 * released_, after which this client neither connects nor sends. The failure path also clears the
 * process-wide flags and reports the loss through NetInit, at most once per client. Those flags
 * are shared, so a client that is already released must leave them to its successor.
 */
#include "chat/protocol/net_client.h"

#include "chat/client/util/c_util.h"
#include "chat/protocol/envelope_text.h"
#include "chat/protocol/net_init.h"
#include "chat/protocol/pb_serialize.h"
#include "platform/base/log.h"

#include <cstdio>
#include <exception>

namespace zq::parlo {

std::atomic<bool> NetClient::netState{false};
std::atomic<bool> NetClient::isConnecting{false};
std::atomic<std::int64_t> NetClient::lastReConnectTime{0};

namespace {
// Built on first use, so it is ready whatever the order of static initialisation.
std::mutex& connectSync() {
    static std::mutex m;
    return m;
}

EngineLog& log() { return EngineLog::instance(); }

// The elapsed time as hours:minutes:seconds with seven fraction digits.
std::string timeSpanText(std::int64_t ms) {
    bool negative = ms < 0;
    if (negative) ms = -ms;
    // 93,784,005 ms is 1 day with 7,384,005 ms left, printed as 1.02:03:04.0050000; the day part
    // is left out when it is zero.
    std::int64_t days = ms / 86'400'000;
    ms %= 86'400'000;
    char buf[64];
    if (days)
        std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld.%03lld0000", negative ? "-" : "",
                      static_cast<long long>(days), static_cast<long long>(ms / 3'600'000),
                      static_cast<long long>(ms / 60'000 % 60), static_cast<long long>(ms / 1000 % 60),
                      static_cast<long long>(ms % 1000));
    else
        std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld.%03lld0000", negative ? "-" : "",
                      static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                      static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}
} // namespace

NetClient::NetClient(std::string url, NetSettings settings)
    : url_(std::move(url)), settings_(std::move(settings)),
      clock_(settings_.clock ? settings_.clock : std::make_shared<SystemWallClock>()) {
    // Needs clock_, which in turn is built from settings_, so the declaration order of these
    // members matters. Setting it here gives a failure before the open a start time to log.
    connectStart_ = nowMs();
    net::WebSocketOptions options;
    options.connectTimeout = settings_.connectTimeout;
    options.keepAliveInterval = settings_.keepAliveInterval;
    options.maxMessageBytes = settings_.maxMessageBytes;
    options.readChunkBytes = 1024;
    options.caFile = settings_.caFile;
    ws_ = std::make_unique<net::WebSocketClient>(options);
}

NetClient::~NetClient() = default;

std::int64_t NetClient::nowMs() const { return CUtil::GetCurrentTimeStrampMs(*clock_); }

net::WebSocketState NetClient::socketState() const {
    // Reports None from the moment of release, even while the close started by Exit is still under
    // way.
    return released_ ? net::WebSocketState::None : ws_->state();
}

std::string NetClient::stateName() const { return released_ ? std::string() : net::toString(ws_->state()); }

void NetClient::debug(const std::string& line) const {
    if (settings_.debugLog) log().info(line);
}

bool NetClient::IsConnecting() {
    log().info("---------------  Try Set Connecting  ---------------");
    // The test and the set share one lock, so two threads cannot both be granted a connect. The
    // flag stays set through a successful connection until ReConnectServer or NetInit::Exit clears
    // it.
    std::lock_guard lk(connectSync());
    if (isConnecting) return true;
    isConnecting = true;
    return false;
}

void NetClient::RegisterHandleData(HandleData handle) {
    // HandleResp holds this mutex during the receiver's call, so a swap from another thread waits
    // until that call is over.
    std::lock_guard lk(handleMu_);
    handleData_ = std::move(handle);
}

std::string NetClient::Sign(int appId, std::int64_t roleId, std::int64_t signTime) {
    // The ids are joined as decimal text with no separator: appId 12 and roleId 345 hash "12345",
    // and signTime is appended to that digest before the second hash.
    return CUtil::MD5String(CUtil::MD5String(std::to_string(appId) + std::to_string(roleId)) +
                            std::to_string(signTime));
}

std::vector<std::pair<std::string, std::string>>
NetClient::UpgradeHeaders(int appId, std::int64_t userId, int serverId, std::int64_t signTime) {
    // The signTime header must be the value that was hashed into sign, so the caller reads the
    // clock once and passes it in.
    return {
        {"appId", std::to_string(appId)},
        {"roleId", std::to_string(userId)},
        {"signTime", std::to_string(signTime)},
        {"sign", Sign(appId, userId, signTime)},
        {"serverId", std::to_string(serverId)},
        {"requestId", "0"},
        {"newLogin", "true"},
    };
}

std::int64_t NetClient::ReportDelayMs(std::int64_t nowMs, std::int64_t lastReportMs) {
    // With the last report at 10000, a call at 12000 yields the full 5000, not the remaining 3000;
    // at 15000 it yields 0. A clock set back gives a negative difference and so also waits.
    return nowMs - lastReportMs < ReConnectMinTimeInterval ? ReConnectMinTimeInterval : 0;
}

void NetClient::ConnectServer(int appId, std::int64_t userId, int serverId) {
    log().info("---------------  Start connect  ---------------");
    // The queued task does not keep the client alive; if the last owner lets go first, the connect
    // is skipped.
    std::weak_ptr<NetClient> weak = weak_from_this();
    ws_->post([weak, appId, userId, serverId] {
        if (auto self = weak.lock()) self->connectTask(appId, userId, serverId);
    });
}

void NetClient::connectTask(int appId, std::int64_t userId, int serverId) {
    // Exit may have run between the post and this task.
    if (released_) return;
    auto s = ws_->state();
    if (s == net::WebSocketState::Connecting || s == net::WebSocketState::Open) return;
    log().info("net start connect");
    auto url = net::WebSocketUrl::parse(url_);
    if (!url) {
        log().info("net connect failed: state= " + stateName() + " invalid address");
        // No socket was opened, but the failure path is still needed to free the connect guard and
        // send the closed event.
        return ReConnectServer("invalid address");
    }
    // The callbacks are handed to ws_, which this client owns, so a strong pointer in them could
    // form a cycle that keeps both alive.
    std::weak_ptr<NetClient> weak = weak_from_this();
    net::WebSocketClient::Callbacks callbacks;
    callbacks.onOpen = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->opened_ = true;
        log().info("net connect success" + self->stateName());
        netState = true;
        // Restarted here so that a later failure logs how long the connection was open.
        self->connectStart_ = self->nowMs();
    };
    callbacks.onMessage = [weak](std::vector<std::uint8_t>&& message) {
        if (auto self = weak.lock()) self->HandleResp(message.data(), message.size(), 0, message.size());
    };
    callbacks.onFailure = [weak](const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        // Before the first open this is a failed connect; a loss after it gets just the line from
        // ReConnectServer.
        if (!self->opened_) log().info("net connect failed: state= " + self->stateName() + " " + error);
        self->ReConnectServer(error);
    };
    ws_->connect(*url, UpgradeHeaders(appId, userId, serverId, nowMs()), std::move(callbacks));
}

bool NetClient::CheckConnectState() {
    log().info("Parlo: check connect state: " + stateName());
    return !released_ && ws_->state() == net::WebSocketState::Open && netState;
}

int NetClient::SendMessage(const std::string& data, const std::string& msgType) {
    // Checked before the counter moves, so a refused send uses up no request id.
    if (released_ || ws_->state() != net::WebSocketState::Open) return -1;
    protobuf::NetMsg msg;
    msg.set_msgid(msgType);
    msg.set_msgdata(data);
    std::lock_guard lk(shareData_.lock);
    int reqId = ++shareData_.index;
    msg.set_reqid(reqId);
    log().info(msgType);
    debug("[debug] send " + EnvelopeText::EnvelopeJson(msg));
    std::string bytes = msg.SerializeAsString();
    // Queued under the counter's lock, so writes leave in request-id order.
    ws_->send(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
              [](const std::string& error) { log().info("Parlo net send message error: " + error); });
    // The id means the message was queued, not delivered; a later write error is only logged.
    return reqId;
}

void NetClient::HandleResp(const std::uint8_t* data, std::size_t size, std::size_t offset,
                           std::size_t length) {
    // Parse errors and exceptions from the receiver both end here, so one bad message is dropped
    // and the connection stays up.
    try {
        auto msg = PBSerialize::DeSerialize<protobuf::NetMsg>(data, size, offset, length);
        log().info(msg.msgid());
        debug("[debug] received " + EnvelopeText::EnvelopeJson(msg));
        std::lock_guard lk(handleMu_);
        // A copy: a receiver that calls Exit clears the one it runs from.
        HandleData handle = handleData_;
        if (handle) handle(msg);
    } catch (const std::exception& e) {
        log().info(std::string("handle net data failed: ") + e.what());
    } catch (...) {
        log().info("handle net data failed: unknown error");
    }
}

void NetClient::ReConnectServer(const std::string& error) {
    // A late failure after Exit or an earlier failure must not clear flags that a newer client may
    // be using, nor report a second time.
    if (released_) {
        log().info("Parlo listener server error: (released)   " + error);
        return;
    }
    // Logged before released_ is set, because stateName returns an empty string after that.
    log().info("Parlo listener server error: " + stateName() + "  " + timeSpanText(nowMs() - connectStart_) +
               "   " + error);
    netState = false;
    isConnecting = false;
    ws_->abort();
    released_ = true;
    std::int64_t delay = ReportDelayMs(nowMs(), lastReConnectTime);
    // The strong pointer keeps the client and its socket object alive until a delayed report has
    // run, even if NetInit has replaced the client meanwhile.
    auto report = [self = shared_from_this()] {
        // Stamped when the report runs, not when the failure occurs, so the throttle measures the
        // gap between reports.
        lastReConnectTime = self->nowMs();
        NetInit::SendClosedEvent();
    };
    if (delay > 0) {
        log().info("Parlo re connect too fast");
        ws_->postDelayed(std::chrono::milliseconds(delay), std::move(report));
    } else {
        report();
    }
}

void NetClient::Exit() {
    // The exchange lets one caller through; a repeated Exit, or one after the failure path,
    // returns at once.
    if (released_.exchange(true)) return;
    {
        // The close below takes a round trip on the network thread; what
        // arrives meanwhile no longer reaches the receiver, whose owner may
        // go away as soon as Exit returns.
        std::lock_guard lk(handleMu_);
        handleData_ = nullptr;
    }
    // NetInit::Exit drops its reference right after this call, so the callback holds the client
    // until the close has finished.
    ws_->close(1000, "close connection", [self = shared_from_this()](const std::string& error) {
        if (!error.empty())
            log().info("Close WebSocket: " + std::string(net::toString(self->ws_->state())) + "  " + error);
        self->ws_->abort();
    });
}

} // namespace zq::parlo
