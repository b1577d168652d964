#pragma once

namespace zq::parlo {

// A member that a component's copy (an instantiated row) gets new rather
// than copied: locks, flags other threads raise, hand-over boxes.
template <class T>
struct FreshOnCopy {
    T value{};
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

} // namespace zq::parlo
