#pragma once
#include "core/events/zq_event_mgr.h"

#include <cstdint>
#include <span>

namespace zq {

// One handler without a value of an object: its event id and its member.
template <class T>
struct NoneHandlerRow {
    std::int32_t id;
    void (T::*handler)();
};

// Registers an object's handlers without a value as one table, and takes
// them back the same way (the update controllers, the preview's entry), so
// that the two lists cannot drift apart. Taking back after the bus was
// reset does nothing.
template <class T>
void RegisterNoneHandlers(T* self, std::span<const NoneHandlerRow<T>> rows) {
    auto& bus = ZqEventMgr::Instance();
    for (const auto& r : rows) bus.Register(r.id, EventNoneHandler::of(self, r.handler));
}

template <class T>
void UnregisterNoneHandlers(T* self, std::span<const NoneHandlerRow<T>> rows) {
    auto* bus = ZqEventMgr::TryInstance();
    if (!bus) return;
    for (const auto& r : rows) bus->Unregister(r.id, EventNoneHandler::of(self, r.handler));
}

} // namespace zq
