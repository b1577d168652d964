/*
 * Creates the table of cast results for a concrete component type on first request and adds
 * outcomes to it. One lock guards the map of tables, another each table's writes.
 */
#include "platform/engine/component_casts.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace zq::detail {

ComponentCasts& ComponentCasts::of(const std::type_info& type) {
    // The tables live as long as the process: components of any engine keep pointers to them.
    static std::mutex mu;
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentCasts>> tables;
    std::lock_guard lk(mu);
    auto& slot = tables[std::type_index(type)];
    if (!slot) slot.reset(new ComponentCasts(type));
    return *slot;
}

void ComponentCasts::remember(const std::type_info& target, std::ptrdiff_t offset) {
    std::lock_guard lk(writeMu_);
    // Stopping at 48 of 64 slots leaves free ones, so the probing below always reaches a match or
    // an empty slot.
    if (entries_ == kMaxEntries) return;
    for (std::size_t i = slotOf(target);; i = (i + 1) % kSlots) {
        Slot& s = slots_[i];
        const std::type_info* key = s.target.load(std::memory_order_relaxed);
        if (key == &target) return;
        if (key) continue;
        s.offset = offset;
        s.target.store(&target, std::memory_order_release);
        ++entries_;
        return;
    }
}

} // namespace zq::detail
