#pragma once
#include "chat/protocol/net_settings.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"
#include "chat/protocol/share_data.h"
#include "platform/net/websocket_client.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zq::parlo {

// One chat connection attempt: the signed upgrade, the receive loop, numbered
// sends, the close and the failure path. A client never reopens: recovery is
// a new client. Create it through std::make_shared (its tasks hold it alive).
class NetClient : public std::enable_shared_from_this<NetClient> {
public:
    using HandleData = std::function<void(const protobuf::NetMsg&)>;

    explicit NetClient(std::string url, NetSettings settings = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Test-and-set of the process-wide connect guard: false grants a connect.
    static bool IsConnecting();
    void RegisterHandleData(HandleData handle);
    // Starts the connect on the network thread and returns at once.
    void ConnectServer(int appId, std::int64_t userId, int serverId);
    bool CheckConnectState();
    // The request id, or -1 when the socket is not open.
    int SendMessage(const std::string& data, const std::string& msgType);
    void HandleResp(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t length);
    // Closes with 1000 "close connection" on the network thread; returns at once.
    void Exit();

    // The upgrade's headers, in the order they are sent.
    static std::vector<std::pair<std::string, std::string>>
    UpgradeHeaders(int appId, std::int64_t userId, int serverId, std::int64_t signTime);
    // The service checks this exact form: md5(md5(appId + roleId) + signTime).
    static std::string Sign(int appId, std::int64_t roleId, std::int64_t signTime);
    // How long the failure path waits before its report, given the time of the
    // last report: 0, or the minimum interval when the last is under it ago.
    static std::int64_t ReportDelayMs(std::int64_t nowMs, std::int64_t lastReportMs);

    // Process-wide state shared by every client.
    static std::atomic<bool> netState;
    static std::atomic<bool> isConnecting;
    static std::atomic<std::int64_t> lastReConnectTime;
    static constexpr int ReConnectMinTimeInterval = 5000;

    net::WebSocketState socketState() const;
    const std::string& url() const { return url_; }

private:
    void connectTask(int appId, std::int64_t userId, int serverId);
    void ReConnectServer(const std::string& error);
    std::int64_t nowMs() const;
    std::string stateName() const;
    void debug(const std::string& line) const;

    std::string url_;
    NetSettings settings_;
    std::shared_ptr<WallClock> clock_;
    std::unique_ptr<net::WebSocketClient> ws_;
    std::atomic<bool> released_{false};
    std::atomic<bool> opened_{false};
    // Held while the receiver runs, so that once Exit has returned no call is
    // still in it; recursive for a receiver that exits from within.
    std::recursive_mutex handleMu_;
    HandleData handleData_;
    ShareData shareData_;
    std::atomic<std::int64_t> connectStart_;
};

} // namespace zq::parlo
