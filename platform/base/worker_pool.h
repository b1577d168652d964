#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace zq {

// Background threads for work that must not hold up a frame (hashing and
// writing files): jobs run in the order they were posted, on up to
// `threads` threads started as the jobs come. A job never touches the
// engine; its result comes back through the future submit() gives, or
// through a MainThreadQueue the main thread drains. The destructor lets the
// queued jobs finish and joins.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // An exception a job lets out is written to the engine log.
    void post(std::function<void()> job);
    // A job whose result (or exception) the caller collects from the future.
    template <class F>
    auto submit(F job) -> std::future<std::invoke_result_t<F&>> {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<F&>()>>(std::move(job));
        auto result = task->get_future();
        post([task] { (*task)(); });
        return result;
    }
    // Returns once every job posted before the call has run.
    void waitIdle();
    std::size_t startedThreads() const;

private:
    void run();

    const std::size_t maxThreads_;
    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t waiting_ = 0; // threads blocked for a job
    std::size_t running_ = 0; // jobs under way
    bool stopping_ = false;
};

} // namespace zq
