/*
 * Turns the shared id list into a constant name table by giving its macros a second meaning, then
 * offers that table whole or searched by value.
 */
#include "core/events/zq_event_type.h"

namespace zq {

namespace {

constexpr ZqEventType::Entry kAll[] = {
#define ZQ_EVENT_ID(name, value) ZqEventType::Entry{#name, ZqEventType::name, false},
#define ZQ_EVENT_FLOAT_ID(name, value) ZqEventType::Entry{#name, static_cast<int>(ZqEventType::name), true},
#include "core/events/zq_event_ids.inc"
};

} // namespace

std::span<const ZqEventType::Entry> ZqEventType::All() { return kAll; }

const char* ZqEventType::NameOf(int value) {
    // The first match wins, so an earlier row hides a later one of equal value, float ids cut to
    // int included.
    for (const auto& e : kAll)
        if (e.value == value) return e.name;
    return nullptr;
}

} // namespace zq
