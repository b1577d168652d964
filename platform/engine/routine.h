#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace zq {

class Component;
namespace detail {
struct RoutineState;
class RoutineRunner;
} // namespace detail

// An operation that completes later on the main thread (a download, a scene
// load, a content handle). Its owner calls complete(); routines wait on it.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void setProgress(float p) { progress_ = p; }
    // Marks the operation done and calls the completion callbacks once, in order.
    void complete();
    // Called at completion; at once when the operation is already done.
    void onCompleted(std::function<void(AsyncOperation&)> fn);

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

// A routine is a C++20 coroutine returning zq::Routine. It does nothing until
// it is started on a component (Component::startRoutine) or awaited by a
// running routine; it owns its coroutine frame until then.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it at once inside the awaiting one; when it ends
    // (also without ever waiting) the awaiting routine goes on in the same
    // frame. An exception it throws comes out of the co_await.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{h_}; }
    Awaiter operator co_await() & { return Awaiter{h_}; }

    Handle release() { return std::exchange(h_, {}); }

private:
    friend struct promise_type;
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> parent{};
    std::exception_ptr error{};

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto p = h.promise().parent) return p;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

// What a routine waits for. All waits are one value type so that hosts that
// drive routines from outside C++ (the Lua layer) can make them at run time.
struct Wait {
    enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Async };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;

    // A predicate that holds, or an operation that is done, does not wait.
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// The next frame's routine phase.
Wait nextFrame();
// Seconds of game time (scaled; stands still while the time scale is 0).
Wait seconds(float s);
// Seconds of real time since start-up, whatever the time scale.
Wait secondsRealtime(float s);
// The end-of-frame phase of this frame (of the next one when already past it).
Wait endOfFrame();
// The first routine phase in which the predicate holds (checked once a frame).
Wait until(std::function<bool()> predicate);
// The first routine phase in which the operation is done.
Wait waitFor(std::shared_ptr<AsyncOperation> op);
inline Wait operator co_await(std::shared_ptr<AsyncOperation> op) { return waitFor(std::move(op)); }

// A routine driven step by step by a host: each call of the step function
// runs up to its next wait and says what to wait for, or a routine to await
// nested, or that it has finished. The Lua layer wraps Lua coroutines this way.
struct RoutineDone {};
using RoutineStep = std::variant<RoutineDone, Wait, Routine>;
Routine routineFromSteps(std::function<RoutineStep()> step);

// Names a started routine; empty when starting failed. It stays valid (but
// not running) after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // Started and not yet ended or stopped.
    bool running() const;

private:
    std::uint64_t id_ = 0;
};

} // namespace zq
