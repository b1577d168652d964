#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace zq {

// A first-in first-out queue of owned items with a manual-reset event: a
// consumer waits in GetItem until something is submitted or the queue is
// closed. The queue and its event share one lock, so a Submit can never be
// missed between a consumer's check and its wait.
template <class T>
class BlockingQueue {
public:
    void Submit(std::unique_ptr<T> item) {
        {
            std::lock_guard lk(lock_);
            queue_.push_back(std::move(item));
            count_.store(queue_.size());
            signalled_ = true;
        }
        event_.notify_all();
    }

    // Waits for the event, then takes the first item; null when the queue is
    // empty (after Close). The event is unsignalled once the queue is empty.
    std::unique_ptr<T> GetItem() {
        std::unique_lock lk(lock_);
        event_.wait(lk, [this] { return signalled_; });
        std::unique_ptr<T> item;
        if (!queue_.empty()) {
            item = std::move(queue_.front());
            queue_.pop_front();
            count_.store(queue_.size());
        }
        if (queue_.empty()) signalled_ = false;
        return item;
    }

    void Clear() {
        std::deque<std::unique_ptr<T>> dropped;
        {
            std::lock_guard lk(lock_);
            dropped.swap(queue_);
            count_.store(0);
            signalled_ = false;
        }
    }

    // Releases a waiting GetItem, which returns null when nothing is queued.
    void Close() {
        {
            std::lock_guard lk(lock_);
            signalled_ = true;
        }
        event_.notify_all();
    }

    // Read without the lock; a hint for a polling consumer.
    std::size_t Count() const noexcept { return count_.load(); }

private:
    mutable std::mutex lock_;
    std::condition_variable event_;
    std::deque<std::unique_ptr<T>> queue_;
    std::atomic<std::size_t> count_{0};
    bool signalled_ = false;
};

} // namespace zq
