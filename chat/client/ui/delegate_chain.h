#pragma once
#include "platform/base/delegate_list.h"

#include <mutex>

namespace zq::parlo {

// An ordered chain of comparable handlers that several threads may change:
// the project's copy-on-write DelegateList behind a lock. add appends,
// remove takes out the last registration equal to the handler, and a call
// runs the chain as it was when the call began (a handler may change the
// chain meanwhile); the lock is held only to swap or take the list.
template <class Sig>
class DelegateChain;

template <class... A>
class DelegateChain<void(A...)> {
public:
    using Handler = Delegate<void(A...)>;

    DelegateChain() = default;
    DelegateChain(const DelegateChain&) : DelegateChain() {}
    DelegateChain& operator=(const DelegateChain&) { return *this; }

    void add(const Handler& h) {
        if (!h) return;
        std::lock_guard lk(mu_);
        list_ += List(h);
    }
    void remove(const Handler& h) {
        std::lock_guard lk(mu_);
        list_ -= List(h);
    }
    void clear() {
        std::lock_guard lk(mu_);
        list_ = nullptr;
    }
    std::size_t size() const { return current().size(); }
    explicit operator bool() const { return size() > 0; }
    void operator()(A... a) const { current()(a...); }

private:
    using List = DelegateList<void(A...)>;
    List current() const {
        std::lock_guard lk(mu_);
        return list_;
    }
    mutable std::mutex mu_;
    List list_;
};

} // namespace zq::parlo
