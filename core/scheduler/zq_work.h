#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace zq {

// A routine for the step scheduler: a C++20 coroutine that runs one step per
// resume, up to its next co_yield. `co_yield nullptr;` only ends the step;
// `co_yield otherWork();` hands over to that routine, and this one is not
// resumed again. Move-only; destroying it destroys the coroutine frame.
//
//   ZqWork fillCells(List& list) {
//       for (auto& cell : list.cells()) { cell.fill(); co_yield nullptr; }
//   }
class ZqWork {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        ZqWork get_return_object() { return ZqWork(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
        std::suspend_always yield_value(ZqWork next) noexcept {
            yielded = next.release();
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Handle yielded;
        std::exception_ptr error;
    };

    ZqWork() = default;
    ZqWork(std::nullptr_t) {}
    ZqWork(ZqWork&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    ZqWork& operator=(ZqWork&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ZqWork(const ZqWork&) = delete;
    ZqWork& operator=(const ZqWork&) = delete;
    ~ZqWork() { destroy(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Runs one step. An exception thrown by the step comes out of here and
    // leaves the routine finished. A yielded routine is handed to the caller
    // as a ZqWork of its own.
    struct Result;
    Result step();

    // Gives up ownership of the frame (for the promise's hand-over).
    Handle release() { return std::exchange(h_, {}); }
    static ZqWork adopt(Handle h) { return ZqWork(h); }

private:
    explicit ZqWork(Handle h) : h_(h) {}
    void destroy() {
        if (h_) {
            // A yielded routine that was never taken belongs to this frame.
            if (h_.promise().yielded) h_.promise().yielded.destroy();
            h_.destroy();
        }
        h_ = {};
    }
    Handle h_;
};

struct ZqWork::Result {
    bool finished = false;
    ZqWork next;
};

} // namespace zq
