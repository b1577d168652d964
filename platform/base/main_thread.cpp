/*
 * Keeps the bound thread's id in one atomic that any thread may read, and runs work queued by
 * other threads on whichever thread drains it.
 */
#include "platform/base/main_thread.h"

#include <atomic>

namespace zq {

namespace {
std::atomic<std::thread::id> g_main{};
}

void MainThread::bindCurrent() { g_main.store(std::this_thread::get_id()); }
void MainThread::unbind() { g_main.store(std::thread::id{}); }

bool MainThread::isCurrent() {
    auto id = g_main.load();
    // A default id stands for no thread, so it marks the unbound state.
    return id != std::thread::id{} && id == std::this_thread::get_id();
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lk(mu_);
    items_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lk(mu_);
        // Taking the whole batch under the lock and running it outside lets work post more without
        // deadlock; that lands in the emptied queue.
        batch.swap(items_);
    }
    for (auto& w : batch) w();
    return batch.size();
}

bool MainThreadQueue::drainOne() {
    std::function<void()> w;
    {
        std::lock_guard lk(mu_);
        if (items_.empty()) return false;
        w = std::move(items_.front());
        items_.pop_front();
    }
    // Run with the lock released, so the item may post again.
    w();
    return true;
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lk(mu_);
    return items_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lk(mu_);
    items_.clear();
}

} // namespace zq
