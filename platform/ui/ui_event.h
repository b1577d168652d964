#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

// A control's event: an ordered list of listeners, called in the order they
// were added. The list is copied before a call so that a listener may add or
// remove listeners (including itself) while the event runs.
template <class... A>
class UIEvent {
public:
    using Listener = std::function<void(A...)>;
    using Id = std::uint64_t;

    Id AddListener(Listener f) {
        if (!f) return 0;
        Id id = ++next_;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(f))});
        return id;
    }
    void RemoveListener(Id id) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t GetListenerCount() const { return listeners_.size(); }
    void Invoke(A... a) const {
        auto copy = listeners_;
        for (auto& e : copy) (*e.fn)(a...);
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    Id next_ = 0;
};

} // namespace zq
