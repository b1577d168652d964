#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zq {

// What makes two delegates "the same handler": the bound target and the
// function. Registrations can then be undone with a freshly made delegate,
// as callers (and the Lua scripts) expect.
struct DelegateKey {
    const void* target = nullptr;
    std::array<std::uintptr_t, 3> fn{};
    bool operator==(const DelegateKey&) const = default;
};

namespace detail {
std::uintptr_t nextDelegateId();

template <class F>
DelegateKey keyOf(const void* target, F f) {
    static_assert(sizeof(F) <= sizeof(std::uintptr_t) * 2, "function pointer too large for a delegate key");
    DelegateKey k;
    k.target = target;
    std::memcpy(k.fn.data(), &f, sizeof(F));
    return k;
}
} // namespace detail

template <class Sig>
class Delegate;

// A comparable callable: std::function plus the identity used by ==.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function: equal to every delegate of the same function.
    static Delegate of(R (*f)(A...)) { return Delegate(Function(f), detail::keyOf(nullptr, f)); }

    // A member function bound to an object: equal for the same object and member.
    template <class T>
    static Delegate of(T* obj, R (T::*m)(A...)) {
        return Delegate([obj, m](A... a) -> R { return (obj->*m)(std::forward<A>(a)...); },
                        detail::keyOf(obj, m));
    }

    // Bound to an object held weakly: does nothing (or returns R{}) once it is gone.
    template <class T>
    static Delegate of(const std::shared_ptr<T>& obj, R (T::*m)(A...)) {
        std::weak_ptr<T> w = obj;
        return Delegate(
            [w, m](A... a) -> R {
                if (auto p = w.lock()) return ((*p).*m)(std::forward<A>(a)...);
                if constexpr (!std::is_void_v<R>) return R{};
            },
            detail::keyOf(obj.get(), m));
    }

    // Any callable: a new identity, shared by copies of the delegate.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    static Delegate from(F&& f) {
        DelegateKey k;
        k.fn[2] = detail::nextDelegateId();
        return Delegate(Function(std::forward<F>(f)), k);
    }

    // A callable with an identity chosen by the caller (the Lua layer uses the
    // Lua function's identity so two delegates of one function compare equal).
    static Delegate withKey(DelegateKey key, Function f) { return Delegate(std::move(f), key); }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
    bool operator==(const Delegate& o) const { return fn_ && o.fn_ && key_ == o.key_; }
    bool operator==(std::nullptr_t) const { return !fn_; }
    const DelegateKey& key() const { return key_; }

private:
    Delegate(Function f, DelegateKey k) : fn_(std::move(f)), key_(k) {}
    Function fn_;
    DelegateKey key_;
};

} // namespace zq
