/*
 * Keeps the quit callbacks under increasing ids and runs them in the order they were added. A
 * callback may add or remove others while send() is running.
 */
#include "platform/engine/application_quit.h"

#include "platform/base/log.h"

#include <algorithm>
#include <exception>

namespace zq {

void ApplicationQuit::send() {
    sent_ = true;
    // Walks a copy, because a callback that changes the list would invalidate the iterators; one
    // added during the send is not called by it.
    for (const auto& [id, cb] : std::vector(callbacks_)) {
        const std::uint64_t key = id;
        // The copy still holds removed callbacks, so the live list is asked before each call.
        if (std::none_of(callbacks_.begin(), callbacks_.end(), [key](const auto& e) { return e.first == key; }))
            continue;
        try {
            cb();
        } catch (const std::exception& e) {
            EngineLog::instance().error(e.what());
        }
    }
}

std::uint64_t ApplicationQuit::add(std::function<void()> cb) {
    const std::uint64_t id = nextId_++;
    callbacks_.emplace_back(id, std::move(cb));
    return id;
}

void ApplicationQuit::remove(std::uint64_t id) {
    std::erase_if(callbacks_, [id](const auto& e) { return e.first == id; });
}

} // namespace zq
