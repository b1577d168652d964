#pragma once
#include "chat/client/data/chat_events.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace zq::parlo {

// The message list's hand-over from the threads that send message events
// (the chat connection's, the main thread) to its drawing pass. Shared, so a
// sender holding it never reaches a destroyed list.
//
// A clearing event makes those queued before it moot: they are dropped. Past
// kRebuildAfter waiting events (a window that is hidden draws nothing) the
// queue is dropped whole and the pass rebuilds the channel from the store.
// Once closed (the window is closing) nothing more is taken.
class MessageEventQueue {
public:
    static constexpr std::size_t kRebuildAfter = 500;
    using EventPtr = std::shared_ptr<const UpdateMessageEvent>;

    // From any thread. The flag is raised after the event is queued.
    void push(EventPtr e);
    // The next event, none when the queue is empty; rebuild is set (and the
    // request taken) when the pass should rebuild from the store instead.
    EventPtr take(bool& rebuild);
    // The drawing pass is due (cleared by the reading).
    bool takeDue() { return due_.exchange(false, std::memory_order_acq_rel); }
    void close();
    bool closed() const;
    std::size_t size() const;

private:
    mutable std::mutex mu_;
    std::deque<EventPtr> events_;
    bool rebuild_ = false;
    bool closed_ = false;
    std::atomic<bool> due_{false};
};

} // namespace zq::parlo
