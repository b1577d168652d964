#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zq {

// Which thread owns the engine. The engine binds itself on construction.
class MainThread {
public:
    static void bindCurrent();
    static void unbind();
    // True on the bound thread only. While none is bound (before the first
    // engine, after it is gone) no thread is the main thread, so code that
    // takes a lock-free path on the main thread takes the locked one.
    static bool isCurrent();
};

// The one hand-off from other threads to the main thread: callers on any
// thread post work; the main thread drains it once per frame.
class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs what was queued before the call, in order; work posted while
    // draining waits for the next drain. Returns how many ran.
    std::size_t drain();
    // Runs at most one queued item (for hand-offs paced one per frame).
    bool drainOne();
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mu_;
    std::deque<std::function<void()>> items_;
};

} // namespace zq
