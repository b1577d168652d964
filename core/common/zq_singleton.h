#pragma once
#include "platform/base/process_state.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace zq {

// The instance a reset or a replacement forgot is handed to T::onForgotten
// when T has one, so that it can keep itself alive until calls of its own
// that are still under way return (the event bus does, when a handler
// destroys the bus that is calling it).
template <class T>
concept KeepsItselfWhileBusy = requires(std::unique_ptr<T>& forgotten) {
    T::onForgotten(forgotten);
};

// A lazily created, lock-protected single instance of a plain class, used as
// a base (class ZqFooMgr : public ZqSingleton<ZqFooMgr>) so that every manager
// reads as ZqFooMgr::Instance(). A class with a private constructor makes
// ZqSingleton<itself> a friend.
//
// The instance lives until it is replaced or reset: SetInstance(nullptr) and
// ResetInstance() make the next Instance() create a fresh one. The first
// instance registers the reset with resetSingletons().
template <class T>
class ZqSingleton {
public:
    static T& Instance() {
        T* p = current().load(std::memory_order_acquire);
        if (p) return *p;
        std::unique_lock lk(lock());
        p = current().load(std::memory_order_relaxed);
        if (!p) {
            owned() = std::unique_ptr<T>(new T());
            p = owned().get();
            current().store(p, std::memory_order_release);
            lk.unlock();
            registerReset();
        }
        return *p;
    }
    // The instance if one exists; never creates one.
    static T* TryInstance() { return current().load(std::memory_order_acquire); }
    static void SetInstance(std::unique_ptr<T> value) {
        if (value) registerReset();
        std::unique_ptr<T> old;
        {
            std::lock_guard lk(lock());
            old = std::exchange(owned(), std::move(value));
            current().store(owned().get(), std::memory_order_release);
        }
        // Destroyed outside the lock: its destructor may reach other instances.
        if constexpr (KeepsItselfWhileBusy<T>) {
            if (old) T::onForgotten(old);
        }
    }
    static void ResetInstance() { SetInstance(nullptr); }

protected:
    ZqSingleton() = default;
    ~ZqSingleton() = default;

private:
    static void registerReset() {
        static std::once_flag once;
        std::call_once(once, [] { detail::registerSingletonReset(&ZqSingleton::ResetInstance); });
    }
    static std::atomic<T*>& current() {
        static std::atomic<T*> p{nullptr};
        return p;
    }
    // At exit the instance goes with this holder, and TryInstance() reads null
    // from then on: a later static's destructor that asks for it (a system
    // handing back what it claimed) finds none instead of a freed one.
    struct Holder {
        std::unique_ptr<T> p;
        ~Holder() {
            current().store(nullptr, std::memory_order_release);
            p.reset();
        }
    };
    static std::unique_ptr<T>& owned() {
        static Holder h;
        return h.p;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

} // namespace zq
