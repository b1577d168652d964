/*
 * Workers share one queue under mu_: post() adds a job and starts or wakes a thread, run() takes
 * jobs from the front, and waitIdle() sleeps until the queue is empty and nothing runs. The lock
 * is released while a job runs, so a job may itself post more.
 */
#include "platform/base/worker_pool.h"

#include "platform/base/log.h"

#include <algorithm>

namespace zq {

// With a limit of zero no thread would ever start and waitIdle() would not return, so one is the
// least.
WorkerPool::WorkerPool(std::size_t threads) : maxThreads_(std::max<std::size_t>(threads, 1)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lk(mu_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lk(mu_);
        // The new job is in the count tested below: with 1 thread waiting and 2 jobs queued,
        // another thread starts if the limit allows.
        jobs_.push_back(std::move(job));
        // A thread more only when none is free to take the job.
        if (waiting_ < jobs_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::waitIdle() {
    std::unique_lock lk(mu_);
    idle_.wait(lk, [this] { return jobs_.empty() && running_ == 0; });
}

std::size_t WorkerPool::startedThreads() const {
    std::lock_guard lk(mu_);
    return threads_.size();
}

void WorkerPool::run() {
    std::unique_lock lk(mu_);
    for (;;) {
        ++waiting_;
        wake_.wait(lk, [this] { return stopping_ || !jobs_.empty(); });
        --waiting_;
        if (jobs_.empty()) return; // stopping, and nothing left to do
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised before the unlock, so that waitIdle() cannot see an empty queue and no running
        // job while this one is still to run.
        ++running_;
        lk.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            EngineLog::instance().error(std::string("background job failed: ") + e.what());
        } catch (...) {
            EngineLog::instance().error("background job failed");
        }
        job = nullptr; // what it held goes on this thread, outside the lock
        lk.lock();
        --running_;
        if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
}

} // namespace zq
