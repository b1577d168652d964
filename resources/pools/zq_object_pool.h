#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace zq::ZqFw {

// The client-wide pool of plain records: one stack of idle instances and one
// lock per item type, so records can be taken on one thread and freed on
// another, and a busy pool of one type never stalls another type's pool.
//
// Items are not reset: whoever takes one sets every field it relies on, and
// whoever frees one clears what must not survive.
template <class T>
class ZqObjectPool {
public:
    ZqObjectPool() = delete;

    // An idle instance (the last one freed), or a new one.
    static std::unique_ptr<T> Get() {
        std::unique_ptr<T> item;
        {
            auto& s = state();
            std::lock_guard lock(s.syncLock);
            if (s.stackItem.empty()) {
                item = std::make_unique<T>();
            } else {
                item = std::move(s.stackItem.back());
                s.stackItem.pop_back();
            }
        }
        if (!item) item = std::make_unique<T>();
        return item;
    }

    // The same instance shared by its holders: it comes back to the pool
    // when the last of them lets go, after recycle(item) has cleared what
    // must not survive (it must not throw). Holders let go on the thread the
    // item belongs to, since recycle runs there.
    template <class Recycle>
    static std::shared_ptr<T> GetShared(Recycle recycle) {
        return std::shared_ptr<T>(Get().release(), [recycle](T* p) {
            std::unique_ptr<T> item(p);
            recycle(*item);
            Free(std::move(item));
        });
    }

    // Keeps the item for reuse; no capacity. A null item is ignored.
    static void Free(std::unique_ptr<T> item) {
        if (!item) return;
        auto& s = state();
        std::lock_guard lock(s.syncLock);
        s.stackItem.push_back(std::move(item));
    }

    // Drops every idle instance.
    static void Clear() {
        std::vector<std::unique_ptr<T>> dropped;
        {
            auto& s = state();
            std::lock_guard lock(s.syncLock);
            dropped.swap(s.stackItem);
        }
    }

    // Idle instances right now (diagnostics and tests).
    static std::size_t IdleCount() {
        auto& s = state();
        std::lock_guard lock(s.syncLock);
        return s.stackItem.size();
    }

private:
    struct State {
        std::mutex syncLock;
        std::vector<std::unique_ptr<T>> stackItem;
    };

    // Never destroyed: records may still be freed by other singletons while
    // the process exits, after ordinary statics are gone.
    static State& state() {
        union Holder {
            Holder() : s() {}
            ~Holder() {}
            State s;
        };
        static Holder holder;
        return holder.s;
    }
};

} // namespace zq::ZqFw
