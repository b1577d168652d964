/*
 * One mutex guards the deque, the rebuild request and the closed flag, so push, take and close
 * each change them as one step.
 */
#include "chat/client/ui/message_event_queue.h"

namespace zq::parlo {

void MessageEventQueue::push(EventPtr e) {
    if (!e) return;
    {
        std::lock_guard lk(mu_);
        if (closed_) return;
        if (e->shouldClearOld) {
            events_.clear();
            // A pending rebuild is cancelled too, or take would report it before handing out this
            // clearing event.
            rebuild_ = false;
        }
        events_.push_back(std::move(e));
        // With 500 waiting, the 501st is dropped along with them; later events queue behind the
        // rebuild request.
        if (events_.size() > kRebuildAfter) {
            events_.clear();
            rebuild_ = true;
        }
    }
    due_.store(true, std::memory_order_release);
}

MessageEventQueue::EventPtr MessageEventQueue::take(bool& rebuild) {
    std::lock_guard lk(mu_);
    rebuild = false;
    if (closed_) return nullptr;
    // Checked before the deque, so events pushed since the drop stay for later calls.
    if (rebuild_) {
        rebuild_ = false;
        rebuild = true;
        return nullptr;
    }
    if (events_.empty()) return nullptr;
    EventPtr e = std::move(events_.front());
    events_.pop_front();
    return e;
}

void MessageEventQueue::close() {
    std::lock_guard lk(mu_);
    closed_ = true;
    events_.clear();
    rebuild_ = false;
}

bool MessageEventQueue::closed() const {
    std::lock_guard lk(mu_);
    return closed_;
}

std::size_t MessageEventQueue::size() const {
    std::lock_guard lk(mu_);
    return events_.size();
}

} // namespace zq::parlo
