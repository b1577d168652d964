#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace zq {

// A lazily created, lock-protected single instance of a plain class. The
// instance lives until it is replaced; SetInstance(nullptr) makes the next
// Instance() create a fresh one (tests and restarts use this).
template <class T>
class ZqSingleton {
public:
    static T& Instance() {
        T* p = current().load(std::memory_order_acquire);
        if (p) return *p;
        std::lock_guard lk(lock());
        p = current().load(std::memory_order_relaxed);
        if (!p) {
            owned() = std::make_unique<T>();
            p = owned().get();
            current().store(p, std::memory_order_release);
        }
        return *p;
    }
    static T* TryInstance() { return current().load(std::memory_order_acquire); }
    static void SetInstance(std::unique_ptr<T> value) {
        std::lock_guard lk(lock());
        owned() = std::move(value);
        current().store(owned().get(), std::memory_order_release);
    }

private:
    static std::atomic<T*>& current() {
        static std::atomic<T*> p{nullptr};
        return p;
    }
    static std::unique_ptr<T>& owned() {
        static std::unique_ptr<T> p;
        return p;
    }
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
};

} // namespace zq
