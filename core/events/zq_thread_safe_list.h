#pragma once
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zq {

template <class T>
class ZqSafeEnumerator;

// A list whose every operation runs under a reader-writer lock: readers share
// it, writers are exclusive. The lock is not re-entrant, so a thread must not
// call the list while it walks it with its own enumerator, and no operation
// calls another while holding the lock. A failing operation (an index out of
// range) releases the lock before its exception goes on.
template <class T>
class ZqThreadSafeList {
public:
    // Writes through `list[i] = x` under the write lock, reads under the read lock.
    class Reference {
    public:
        Reference& operator=(T item) {
            list_.SetAt(index_, std::move(item));
            return *this;
        }
        operator T() const { return std::as_const(list_)[index_]; }

    private:
        friend class ZqThreadSafeList;
        Reference(ZqThreadSafeList& list, int index) : list_(list), index_(index) {}
        ZqThreadSafeList& list_;
        int index_;
    };

    void Add(T item) {
        std::unique_lock lock(readerWriterLock);
        listInner.push_back(std::move(item));
    }

    void Clear() {
        std::unique_lock lock(readerWriterLock);
        listInner.clear();
    }

    bool Contains(const T& item) const {
        std::shared_lock lock(readerWriterLock);
        return std::find(listInner.begin(), listInner.end(), item) != listInner.end();
    }

    // Copies every item into `array` from `arrayIndex` on.
    void CopyTo(std::span<T> array, int arrayIndex) {
        std::unique_lock lock(readerWriterLock);
        if (arrayIndex < 0) throw std::out_of_range("arrayIndex is negative");
        const auto from = static_cast<std::size_t>(arrayIndex);
        if (from > array.size() || array.size() - from < listInner.size())
            throw std::invalid_argument("the destination array is too small");
        std::copy(listInner.begin(), listInner.end(), array.begin() + arrayIndex);
    }

    // Removes the first occurrence; returns whether the item was there.
    bool Remove(const T& item) {
        std::unique_lock lock(readerWriterLock);
        auto it = std::find(listInner.begin(), listInner.end(), item);
        if (it == listInner.end()) return false;
        listInner.erase(it);
        return true;
    }

    int Count() const {
        std::shared_lock lock(readerWriterLock);
        return static_cast<int>(listInner.size());
    }

    bool IsReadOnly() const {
        std::shared_lock lock(readerWriterLock);
        return false;
    }

    // Index of the first occurrence, or -1.
    int IndexOf(const T& item) const {
        std::shared_lock lock(readerWriterLock);
        auto it = std::find(listInner.begin(), listInner.end(), item);
        return it == listInner.end() ? -1 : static_cast<int>(it - listInner.begin());
    }

    void Insert(int index, T item) {
        std::unique_lock lock(readerWriterLock);
        if (index < 0 || static_cast<std::size_t>(index) > listInner.size()) throw std::out_of_range("index");
        listInner.insert(listInner.begin() + index, std::move(item));
    }

    void RemoveAt(int index) {
        std::unique_lock lock(readerWriterLock);
        checkIndex(index);
        listInner.erase(listInner.begin() + index);
    }

    T operator[](int index) const {
        std::shared_lock lock(readerWriterLock);
        checkIndex(index);
        return listInner[static_cast<std::size_t>(index)];
    }

    Reference operator[](int index) { return Reference(*this, index); }

    void SetAt(int index, T item) {
        std::unique_lock lock(readerWriterLock);
        checkIndex(index);
        listInner[static_cast<std::size_t>(index)] = std::move(item);
    }

    // Holds the read lock until the enumerator is disposed (or destroyed).
    ZqSafeEnumerator<T> GetEnumerator() const { return ZqSafeEnumerator<T>(listInner, readerWriterLock); }

private:
    void checkIndex(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= listInner.size())
            throw std::out_of_range("index");
    }

    mutable std::shared_mutex readerWriterLock;
    std::vector<T> listInner;
};

// Walks a ZqThreadSafeList under its read lock; writers on other threads wait
// until it is disposed. Starts before the first item, as MoveNext expects.
template <class T>
class ZqSafeEnumerator {
public:
    ZqSafeEnumerator(const std::vector<T>& innerCollection, std::shared_mutex& readerWriterLock)
        : readerWriterLock_(&readerWriterLock), innerCollection_(&innerCollection) {
        readerWriterLock_->lock_shared();
    }
    ZqSafeEnumerator(ZqSafeEnumerator&& o) noexcept
        : readerWriterLock_(std::exchange(o.readerWriterLock_, nullptr)),
          innerCollection_(o.innerCollection_), position_(o.position_) {}
    ZqSafeEnumerator& operator=(ZqSafeEnumerator&&) = delete;
    ZqSafeEnumerator(const ZqSafeEnumerator&) = delete;
    ZqSafeEnumerator& operator=(const ZqSafeEnumerator&) = delete;
    ~ZqSafeEnumerator() { Dispose(); }

    bool MoveNext() {
        const auto size = static_cast<std::ptrdiff_t>(innerCollection_->size());
        if (position_ + 1 < size) {
            ++position_;
            return true;
        }
        position_ = size;
        return false;
    }

    void Reset() { position_ = -1; }

    const T& Current() const {
        if (position_ < 0 || position_ >= static_cast<std::ptrdiff_t>(innerCollection_->size()))
            throw std::out_of_range("the enumerator is not on an item");
        return (*innerCollection_)[static_cast<std::size_t>(position_)];
    }

    // Releases the read lock; later calls do nothing.
    void Dispose() {
        if (readerWriterLock_) std::exchange(readerWriterLock_, nullptr)->unlock_shared();
    }

private:
    std::shared_mutex* readerWriterLock_;
    const std::vector<T>* innerCollection_;
    std::ptrdiff_t position_ = -1;
};

} // namespace zq
