#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zq::Utility {

// A main-thread instance pool over a queue (oldest idle instance first) with a
// create function, hooks, instances made in advance and a cap on the idle
// instances kept. Its storage is sized for the cap up front, and the reserved
// instances are made in the constructor, so early gets allocate nothing.
template <class T>
class ClassPool {
public:
    using CreateFn = std::function<std::shared_ptr<T>()>;
    using Action = std::function<void(const std::shared_ptr<T>&)>;

    static constexpr int DEFAULT_RESERVED = 16;
    static constexpr int DEFAULT_CAPCITY = 32;

    explicit ClassPool(CreateFn onCreate)
        : ClassPool(std::move(onCreate), {}, {}, DEFAULT_RESERVED, DEFAULT_CAPCITY) {}

    ClassPool(CreateFn onCreate, Action onGet, Action onRelease, int reserved, int capacity)
        : _onCreate(std::move(onCreate)), _onGet(std::move(onGet)), _onRelease(std::move(onRelease)),
          _poolQueue(capacity > 0 ? static_cast<std::size_t>(capacity) : 0), _capcity(capacity) {
        if (_onCreate && reserved > 0 && capacity > 0) {
            int made = 0;
            do {
                Release(_onCreate());
                ++made;
            } while (made < reserved && made < capacity);
        }
    }

    // A pooled instance after the get hook, or a new one (which skips the get
    // hook), or null when the pool is empty and there is no create function.
    std::shared_ptr<T> Get() {
        if (count_ <= 0) return _onCreate ? _onCreate() : nullptr;
        std::shared_ptr<T> item = std::move(_poolQueue[head_]);
        head_ = (head_ + 1) % _poolQueue.size();
        --count_;
        if (_onGet) _onGet(item);
        return item;
    }

    // The release hook always runs; the item is kept only while there is room.
    void Release(std::shared_ptr<T> item) {
        if (_onRelease) _onRelease(item);
        if (count_ < _capcity) {
            _poolQueue[(head_ + static_cast<std::size_t>(count_)) % _poolQueue.size()] = std::move(item);
            ++count_;
        }
    }

    int IdleCount() const { return count_; }
    int Capacity() const { return _capcity; }

private:
    CreateFn _onCreate;
    Action _onGet;
    Action _onRelease;
    std::vector<std::shared_ptr<T>> _poolQueue; // ring of _capcity slots
    int _capcity;
    std::size_t head_ = 0;
    int count_ = 0;
};

} // namespace zq::Utility
