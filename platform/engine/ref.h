#pragma once
#include "platform/base/object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace zq {

namespace detail {
// True once destroy has taken the object out of the scene graph, also while a
// callback of the object still holds it alive for the rest of its call.
inline bool isDestroyedObject(const Object& o) { return o.destroyed(); }
} // namespace detail

// A non-owning handle to an engine object (a GameObject or a Component).
// It reads as null once the object is destroyed; the scene graph holds the
// only owning references.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) w_ = std::static_pointer_cast<T>(p->weak_from_this().lock());
    }
    Ref(T& r) : Ref(&r) {}
    Ref(const std::shared_ptr<T>& p) : w_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : w_(o.weak()) {}

    // The object while it lives, else null.
    T* get() const {
        auto p = w_.lock();
        if (!p || detail::isDestroyedObject(*p)) return nullptr;
        return p.get();
    }
    std::shared_ptr<T> lock() const {
        auto p = w_.lock();
        if (!p || detail::isDestroyedObject(*p)) return nullptr;
        return p;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { w_.reset(); }
    const std::weak_ptr<T>& weak() const { return w_; }

    // A Ref of a derived type when the object is one, else null.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(lock()));
    }

private:
    std::weak_ptr<T> w_;
};

} // namespace zq
