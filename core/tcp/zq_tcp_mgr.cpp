#include "core/tcp/zq_tcp_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"

namespace zq {

namespace {
constexpr int kLostConnection = 5 * 1000 + 2;
}

void ZqTcpMgr::enqueueReceived(std::optional<std::string> text) {
    std::lock_guard lk(mu_);
    listReceiving_.push_back(std::move(text));
}

void ZqTcpMgr::Update() {
    std::deque<std::optional<std::string>> batch;
    {
        std::lock_guard lk(mu_);
        batch.swap(listReceiving_);
    }
    for (auto& item : batch) {
        if (!item) {
            ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_CONNECTION_STATUS, std::int32_t{kLostConnection});
            continue;
        }
        if (luaMsgRouting_) luaMsgRouting_(*item);
    }
}

void ZqTcpMgr::Destroy() {
    isSendRevClosing_ = true;
    std::lock_guard lk(mu_);
    listReceiving_.clear();
}

} // namespace zq
