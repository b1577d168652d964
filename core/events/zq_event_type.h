#pragma once
#include <span>

namespace zq {

// The event ids of the event bus, as constants. The ids are listed once, in
// zq_event_ids.inc, which also makes the name table behind All() and NameOf().
struct ZqEventType {
    ZqEventType() = delete;

#define ZQ_EVENT_ID(name, value) static constexpr int name = value;
#define ZQ_EVENT_FLOAT_ID(name, value) static constexpr float name = value;
#include "core/events/zq_event_ids.inc"

    struct Entry {
        const char* name;
        int value;
        bool isFloat;
    };
    // Every named id in table order, for diagnostics and name look-ups.
    static std::span<const Entry> All();
    // The name of an id, or nullptr when the table does not name it.
    static const char* NameOf(int value);
};

} // namespace zq
