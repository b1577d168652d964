#pragma once
#include "platform/base/delegate.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace zq::parlo {

// An ordered chain of comparable handlers, as a multicast delegate: add
// appends, remove takes out the last registration equal to the handler, and
// a call runs the chain as it was when the call began (a handler may change
// the chain meanwhile). Changes build a new chain and swap it in with a
// compare-and-swap, retried until no other change came in between, so adding
// and removing never lose one another.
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
    void clear() { list_.store(nullptr); }
    std::size_t size() const {
        auto l = list_.load();
        return l ? l->size() : 0;
    }
    explicit operator bool() const { return size() > 0; }
    void operator()(A... a) const {
        auto l = list_.load();
        if (!l) return;
        for (const auto& h : *l) h(a...);
    }

private:
    template <class F>
    void change(F&& edit) {
        auto cur = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(cur ? *cur : List{});
            edit(*next);
            std::shared_ptr<const List> made = next->empty() ? nullptr : std::shared_ptr<const List>(next);
            if (list_.compare_exchange_weak(cur, made)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
};

} // namespace zq::parlo
