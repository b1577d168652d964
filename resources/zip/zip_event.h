#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/delegate.h"

namespace zq {

class ZipHelper;

// A multicast event whose subscription may change from any thread while it is
// raised on another: the handler list is immutable and replaced whole, so a
// raise walks the consistent list it took and never holds the lock while a
// handler runs. (The lock guards only the pointer swap; libstdc++'s atomic
// shared_ptr would do the same with a hidden lock bit that the thread
// sanitizer cannot see.)
template <class Args>
class ZipEvent {
public:
    using Handler = Delegate<void(const ZipHelper&, const Args&)>;

    void add(Handler h) {
        if (!h) return;
        update([&](std::vector<Handler>& v) {
            v.push_back(h);
            return true;
        });
    }

    // Removes the most recently added equal handler, as a delegate removal does.
    void remove(const Handler& h) {
        update([&](std::vector<Handler>& v) {
            for (auto it = v.rbegin(); it != v.rend(); ++it) {
                if (*it == h) {
                    v.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    bool hasSubscribers() const {
        auto cur = snapshot();
        return cur && !cur->empty();
    }

    void raise(const ZipHelper& sender, const Args& args) const {
        auto cur = snapshot();
        if (!cur) return;
        for (const auto& h : *cur) h(sender, args);
    }

private:
    using List = std::shared_ptr<const std::vector<Handler>>;

    List snapshot() const {
        std::lock_guard lk(mu_);
        return list_;
    }

    template <class F>
    void update(F&& change) {
        std::lock_guard lk(mu_);
        auto next =
            list_ ? std::make_shared<std::vector<Handler>>(*list_) : std::make_shared<std::vector<Handler>>();
        if (change(*next)) list_ = std::move(next);
    }

    mutable std::mutex mu_;
    List list_;
};

} // namespace zq
