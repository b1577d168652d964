/*
 * Holds the process's current chat client together with its settings, login data and closed-event
 * sink. These sit behind one non-recursive mutex: methods copy or move out what they need under
 * it, then call clients and sinks unlocked, since those may call back in here. The separate
 * initSuccess flag gates SendMsg and GetUserId; SetLoginSuccess raises it, while a failed
 * CheckConnectState or an Exit with a client lowers it.
 */
#include "chat/protocol/net_init.h"

#include <atomic>
#include <mutex>

namespace zq::parlo {

namespace {
struct FacadeState {
    std::mutex mu;
    std::shared_ptr<NetClient> wsClient;
    NetInit::InitInfo initInfo;
    NetSettings settings;
    std::function<void()> closedSink;
};

FacadeState& state() {
    static FacadeState s;
    return s;
}

std::atomic<bool> initSuccess{false};
} // namespace

void NetInit::Init(const std::string& url, int appId, std::int64_t userId, int serverId,
                   NetClient::HandleData handle) {
    auto client = std::make_shared<NetClient>(url, Settings());
    // Registered before the connect is posted, so the first message already finds its receiver.
    client->RegisterHandleData(std::move(handle));
    std::shared_ptr<NetClient> previous;
    {
        std::lock_guard lk(state().mu);
        previous = std::move(state().wsClient);
        state().wsClient = client;
    }
    client->ConnectServer(appId, userId, serverId);
    // The previous client (if any) is released here, outside the lock.
}

bool NetInit::IsConnecting() { return NetClient::IsConnecting(); }

std::shared_ptr<NetClient> NetInit::Client() {
    std::lock_guard lk(state().mu);
    return state().wsClient;
}

int NetInit::SendMsg(const std::string& bytes, const std::string& typeName) {
    if (!initSuccess) return -1;
    auto client = Client();
    return client ? client->SendMessage(bytes, typeName) : -1;
}

bool NetInit::CheckConnectState() {
    auto client = Client();
    if (client && client->CheckConnectState()) return true;
    // A failed check also withdraws the login: sends return -1 until SetLoginSuccess is called
    // again.
    initSuccess = false;
    return false;
}

void NetInit::SetInitInfo(int appId, std::int64_t userId, const std::string& clientId) {
    std::lock_guard lk(state().mu);
    state().initInfo = {appId, userId, clientId};
}

void NetInit::SetLoginSuccess() { initSuccess = true; }

std::int64_t NetInit::GetUserId() {
    // Before the login is confirmed this gives 0 even if SetInitInfo has stored an id; GetInitInfo
    // returns the stored data regardless.
    if (!initSuccess) return 0;
    std::lock_guard lk(state().mu);
    return state().initInfo.userId;
}

NetInit::InitInfo NetInit::GetInitInfo() {
    std::lock_guard lk(state().mu);
    return state().initInfo;
}

void NetInit::Exit() {
    std::shared_ptr<NetClient> client;
    {
        std::lock_guard lk(state().mu);
        client = std::move(state().wsClient);
    }
    // A second Exit finds no client and leaves the flags as they are.
    if (!client) return;
    initSuccess = false;
    NetClient::netState = false;
    // NetClient::Exit does not free the connect guard, so it is done here; otherwise the next
    // IsConnecting would refuse.
    NetClient::isConnecting = false;
    client->Exit();
}

void NetInit::SetSettings(NetSettings settings) {
    std::lock_guard lk(state().mu);
    state().settings = std::move(settings);
}

NetSettings NetInit::Settings() {
    std::lock_guard lk(state().mu);
    return state().settings;
}

void NetInit::SetClosedEventSink(std::function<void()> sink) {
    std::lock_guard lk(state().mu);
    state().closedSink = std::move(sink);
}

void NetInit::SendClosedEvent() {
    std::function<void()> sink;
    {
        std::lock_guard lk(state().mu);
        // Copied so that the sink runs without the mutex and may itself call Init or Exit.
        sink = state().closedSink;
    }
    if (sink) sink();
}

} // namespace zq::parlo
