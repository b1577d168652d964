#pragma once
#include "core/common/zq_singleton.h"
#include "platform/base/delegate.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace zq {

// The client's single connection to the game server. This form holds the
// receive queue and its delivery to the scripts' routing function; the
// socket and its worker thread arrive with the connection's own work.
class ZqTcpMgr : public ZqSingleton<ZqTcpMgr> {
public:
    using MsgHandler = Delegate<void(const std::string&)>;

    void RegisterLuaMsgRouting(MsgHandler routing) { luaMsgRouting_ = std::move(routing); }

    // From the connection's worker: a received text, or none when the worker failed.
    void enqueueReceived(std::optional<std::string> text);

    // Main thread, once per frame: hands every queued text to the routing
    // function; a failure entry is reported as a lost connection (event 1004
    // with 5002).
    void Update();

    // Closes the connection and ends its worker.
    void Destroy();
    bool isSendRevClosing() const { return isSendRevClosing_; }

private:
    std::mutex mu_;
    std::deque<std::optional<std::string>> listReceiving_;
    MsgHandler luaMsgRouting_;
    bool isSendRevClosing_ = false;
};

} // namespace zq
