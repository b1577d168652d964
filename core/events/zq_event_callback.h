#pragma once
#include "core/events/zq_event_handlers.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace zq {

// The handler set of one event id: one list per handler kind. Instances come
// from ZqFw::ZqObjectPool<ZqEventCallback>.
class ZqEventCallback {
public:
    HandlerList<EventNoneHandler> handlerNone;
    HandlerList<EventIntHandler> handlerInt;
    HandlerList<EventFloatHandler> handlerFloat;
    HandlerList<EventObjectHandler> handlerObject;
    HandlerList<EventLuaHandler> handlerLua;

    // A pooled set holding the five lists as they are now; later
    // registrations do not change the copy.
    std::unique_ptr<ZqEventCallback> Clone() const;
    // Empties all five lists. A send that looked this set up before compares
    // generation() to learn that the set was freed (it may be reused at once).
    void Clean();
    bool IsEmpty() const;
    std::uint64_t generation() const { return generation_.load(std::memory_order_relaxed); }

private:
    // Atomic because a freed set can be taken from the pool and cleaned again
    // on another thread (a buffered post dropped there) while a send on the
    // main thread still compares it.
    std::atomic<std::uint64_t> generation_{0};
};

} // namespace zq
