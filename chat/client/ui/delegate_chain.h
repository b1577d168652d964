#pragma once
#include "platform/base/delegate.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zq::parlo {

// An ordered chain of comparable handlers, as a multicast delegate: add
// appends, remove takes out the last registration equal to the handler, and
// a call runs the chain as it was when the call began (a handler may change
// the chain meanwhile). Changes build a new chain and swap it in under a
// lock, so adding and removing from several threads never lose one another;
// a call holds the lock only to take the current chain.
template <class Sig>
class DelegateChain;

template <class... A>
class DelegateChain<void(A...)> {
public:
    using Handler = Delegate<void(A...)>;
    using List = std::vector<Handler>;

    DelegateChain() = default;
    DelegateChain(const DelegateChain&) : DelegateChain() {}
    DelegateChain& operator=(const DelegateChain&) { return *this; }

    void add(const Handler& h) {
        if (!h) return;
        change([&](List& l) { l.push_back(h); });
    }
    void remove(const Handler& h) {
        change([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (*it == h) {
                    l.erase(std::next(it).base());
                    return;
                }
        });
    }
    void clear() {
        std::lock_guard lk(mu_);
        list_ = nullptr;
    }
    std::size_t size() const {
        auto l = current();
        return l ? l->size() : 0;
    }
    explicit operator bool() const { return size() > 0; }
    void operator()(A... a) const {
        auto l = current();
        if (!l) return;
        for (const auto& h : *l) h(a...);
    }

private:
    std::shared_ptr<const List> current() const {
        std::lock_guard lk(mu_);
        return list_;
    }
    template <class F>
    void change(F&& edit) {
        std::lock_guard lk(mu_);
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        edit(*next);
        list_ = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    }
    mutable std::mutex mu_;
    std::shared_ptr<const List> list_;
};

} // namespace zq::parlo
