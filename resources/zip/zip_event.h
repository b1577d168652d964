#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "platform/base/delegate.h"

namespace zq {

class ZipHelper;

// A multicast event whose subscription may change from any thread while it is
// raised on another: the handler list is immutable and swapped whole with a
// compare-and-swap, retried until it lands, so a raise walks a consistent list.
template <class Args>
class ZipEvent {
public:
    using Handler = Delegate<void(const ZipHelper&, const Args&)>;

    void add(Handler h) {
        if (!h) return;
        update([&](std::vector<Handler>& v) { v.push_back(h); return true; });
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
        auto cur = list_.load();
        return cur && !cur->empty();
    }

    void raise(const ZipHelper& sender, const Args& args) const {
        auto cur = list_.load();
        if (!cur) return;
        for (const auto& h : *cur) h(sender, args);
    }

private:
    template <class F>
    void update(F&& change) {
        auto cur = list_.load();
        for (;;) {
            auto next = cur ? std::make_shared<std::vector<Handler>>(*cur) : std::make_shared<std::vector<Handler>>();
            if (!change(*next)) return;
            std::shared_ptr<const std::vector<Handler>> nextConst = std::move(next);
            if (list_.compare_exchange_weak(cur, nextConst)) return;
        }
    }

    std::atomic<std::shared_ptr<const std::vector<Handler>>> list_{};
};

} // namespace zq
