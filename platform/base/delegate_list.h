#pragma once
#include "platform/base/delegate.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

template <class Sig>
class DelegateList;

// Several handlers in one value, called in the order they were added: what a
// handler field holds that its users add to and remove from as well as
// assign. Adding or removing makes a new list and leaves the old one as it
// was, so a handler may change its own field while the list runs, and a
// reader's copy never changes under it.
template <class... A>
class DelegateList<void(A...)> {
public:
    using Item = Delegate<void(A...)>;

    DelegateList() = default;
    DelegateList(std::nullptr_t) {}
    DelegateList(Item d) {
        if (d) items_ = std::make_shared<const std::vector<Item>>(1, std::move(d));
    }

    explicit operator bool() const { return items_ && !items_->empty(); }
    bool operator==(std::nullptr_t) const { return !*this; }
    // The same handlers in the same order.
    bool operator==(const DelegateList& o) const { return items() == o.items(); }
    std::size_t size() const { return items_ ? items_->size() : 0; }
    const std::vector<Item>& items() const {
        static const std::vector<Item> none;
        return items_ ? *items_ : none;
    }

    // a's handlers, then b's.
    friend DelegateList operator+(const DelegateList& a, const DelegateList& b) {
        if (!b) return a;
        if (!a) return b;
        std::vector<Item> all = a.items();
        all.insert(all.end(), b.items().begin(), b.items().end());
        return DelegateList(std::move(all));
    }
    // a without the last run of b's handlers (in b's order); a itself when
    // it holds no such run.
    friend DelegateList operator-(const DelegateList& a, const DelegateList& b) {
        const auto& from = a.items();
        const auto& what = b.items();
        if (what.empty() || what.size() > from.size()) return a;
        for (std::size_t i = from.size() - what.size() + 1; i-- > 0;) {
            if (!std::equal(what.begin(), what.end(), from.begin() + static_cast<std::ptrdiff_t>(i))) continue;
            std::vector<Item> rest(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(i));
            rest.insert(rest.end(), from.begin() + static_cast<std::ptrdiff_t>(i + what.size()), from.end());
            return DelegateList(std::move(rest));
        }
        return a;
    }
    DelegateList& operator+=(const DelegateList& o) { return *this = *this + o; }
    DelegateList& operator-=(const DelegateList& o) { return *this = *this - o; }

    // Calls every handler held when the call began.
    void operator()(A... a) const {
        auto held = items_;
        if (!held) return;
        for (const Item& d : *held) d(a...);
    }

private:
    explicit DelegateList(std::vector<Item> items) {
        if (!items.empty()) items_ = std::make_shared<const std::vector<Item>>(std::move(items));
    }
    std::shared_ptr<const std::vector<Item>> items_;
};

} // namespace zq
