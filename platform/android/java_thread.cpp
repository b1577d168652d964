/*
 * Runs posted functions one at a time on a worker thread, from a queue keyed by due time and then
 * by a sequence number. The queue and flags are touched only under mu_, and cv_ wakes the loop to
 * look again after a post or a stop. Work itself runs unlocked, so it may post more.
 */
#include "platform/android/java_thread.h"

#include "platform/base/log.h"

#include <exception>

namespace zq {

// thread_ is the last member declared, so the mutex, queue and flags exist before run() uses them.
JavaThread::JavaThread(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

JavaThread::~JavaThread() {
    {
        std::lock_guard lk(mu_);
        stop_ = true;
        work_.clear();
    }
    cv_.notify_all();
    thread_.join();
}

void JavaThread::post(double delaySeconds, std::function<void()> work) {
    // Zero or negative delays are due at once; 0.05 is due 50 ms from now.
    auto due = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
    {
        std::lock_guard lk(mu_);
        if (stop_) return;
        work_.emplace(std::make_pair(due, seq_++), std::move(work));
    }
    cv_.notify_all();
}

void JavaThread::waitIdle() {
    std::unique_lock lk(mu_);
    // Entries still waiting for their due time count as work, so this waits out their delays.
    idle_.wait(lk, [&] { return stop_ || (work_.empty() && !running_); });
}

void JavaThread::run() {
    std::unique_lock lk(mu_);
    for (;;) {
        if (stop_) break;
        if (work_.empty()) {
            idle_.notify_all();
            cv_.wait(lk, [&] { return stop_ || !work_.empty(); });
            continue;
        }
        auto first = work_.begin();
        // A copy: the wait reads its deadline again after waking, when the
        // entry may be gone (the destructor clears the queue).
        const auto due = first->first.first;
        if (due > std::chrono::steady_clock::now()) {
            // A post can wake this early with an earlier entry, so the loop picks the first one
            // again.
            cv_.wait_until(lk, due);
            continue;
        }
        auto work = std::move(first->second);
        work_.erase(first);
        running_ = true;
        lk.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            // A Java thread's uncaught exception: the device would print it.
            EngineLog::instance().error(name_ + ": uncaught exception: " + e.what());
        }
        lk.lock();
        running_ = false;
    }
    idle_.notify_all();
}

} // namespace zq
