#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zq::ZqFw {

namespace detail {
void reportDoubleRelease();
}

// A main-thread instance pool over a stack, with optional hooks run on every
// instance handed out and handed back. Takes no lock.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(const std::shared_ptr<T>&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}

    std::shared_ptr<T> Get() {
        std::shared_ptr<T> element;
        if (_stack.empty()) {
            element = std::make_shared<T>();
            ++countAll_;
        } else {
            element = std::move(_stack.back());
            _stack.pop_back();
        }
        if (_actionOnGet) _actionOnGet(element);
        return element;
    }

    void Release(std::shared_ptr<T> element) {
        // Only the top is compared: a cheap guard against the common slip of
        // releasing the same element twice in a row.
        if (!_stack.empty() && _stack.back() == element) {
            detail::reportDoubleRelease();
            // Keeping it once more would hand the same element to two holders.
            return;
        }
        if (_actionOnRelease) _actionOnRelease(element);
        _stack.push_back(std::move(element));
    }

    int CountAll() const { return countAll_; }
    void SetCountAll(int value) { countAll_ = value; }
    int CountActive() const { return CountAll() - CountInactive(); }
    int CountInactive() const { return static_cast<int>(_stack.size()); }

private:
    std::vector<std::shared_ptr<T>> _stack;
    Action _actionOnGet;
    Action _actionOnRelease;
    int countAll_ = 0;
};

// One pool of plain objects per item type, without hooks.
template <class T>
class Pool {
public:
    Pool() = delete;
    static std::shared_ptr<T> Get() { return objectPool().Get(); }
    static void Release(std::shared_ptr<T> element) { objectPool().Release(std::move(element)); }

private:
    static ObjectPool<T>& objectPool() {
        static ObjectPool<T> _objectPool;
        return _objectPool;
    }
};

// One pool of lists per item type; a released list comes back empty.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    ListPool() = delete;
    static std::shared_ptr<List> Get() { return listPool().Get(); }
    static void Release(std::shared_ptr<List> list) { listPool().Release(std::move(list)); }
    static void Clear(List& list) { list.clear(); }

private:
    static ObjectPool<List>& listPool() {
        static ObjectPool<List> _listPool({}, [](const std::shared_ptr<List>& l) {
            if (l) Clear(*l);
        });
        return _listPool;
    }
};

} // namespace zq::ZqFw
