#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace zq {

// A thread of the Java side (an SDK's own worker): runs posted work after its
// delay, in order of due time (posting order among equal times). Destroying it
// drops what has not run and joins the thread.
class JavaThread {
public:
    explicit JavaThread(std::string name);
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    const std::string& name() const { return name_; }
    void post(double delaySeconds, std::function<void()> work);
    // Blocks until nothing is queued or running (tests use it to know that an
    // answer has been handed over).
    void waitIdle();
    std::thread::id id() const { return thread_.get_id(); }

private:
    void run();

    std::string name_;
    std::mutex mu_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::multimap<std::pair<std::chrono::steady_clock::time_point, std::uint64_t>, std::function<void()>>
        work_;
    std::uint64_t seq_ = 0;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace zq
