#pragma once
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zq::PXSDK {

// What a callback proxy shares with its helper: owned by both, so an answer
// that arrives from a Java thread after the helper is gone finds the block
// still there, reads the cleared alive flag and is dropped. The code, text
// and waiting mark change together under one lock, so the main thread never
// sees the mark without the answer it marks.
class CallbackSharedState {
public:
    // Java thread: stores an answer (replacing one still waiting); false when
    // the helper is gone and the answer was dropped.
    bool store(int code, std::string text) {
        if (!alive_.load(std::memory_order_acquire)) return false;
        std::lock_guard lk(mu_);
        code_ = code;
        text_ = std::move(text);
        waiting_ = true;
        return true;
    }
    // Main thread: takes the waiting answer, clearing the mark.
    std::optional<std::pair<int, std::string>> take() {
        std::lock_guard lk(mu_);
        if (!waiting_) return std::nullopt;
        waiting_ = false;
        return std::make_pair(code_, std::move(text_));
    }
    bool waiting() const {
        std::lock_guard lk(mu_);
        return waiting_;
    }
    // Main thread, when the helper is destroyed.
    void markGone() { alive_.store(false, std::memory_order_release); }
    bool alive() const { return alive_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> alive_{true};
    mutable std::mutex mu_;
    int code_ = 0;
    std::string text_;
    bool waiting_ = false;
};

} // namespace zq::PXSDK
