#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <typeinfo>

namespace zq::detail {

// The casts of one concrete component type to the types it has been asked
// as (its bases and interfaces, or not): for a given most-derived type each
// cast is a fixed offset, found once by dynamic_cast and then read back with
// pointer compares. A component query (getComponent<T>, a raycast's walk over
// every component, an event's handler search) asks every component of an
// object, and dynamic_cast's walk over the bases with its type-name
// compares cost more than everything else the query does.
//
// One per concrete type for the process. Lookups take no lock: an entry is
// complete before its key is published, and never changes.
class ComponentCasts {
public:
    enum class Found { Yes, No, Unknown };

    // The table of the concrete type `type`.
    static ComponentCasts& of(const std::type_info& type);

    const std::type_info& type() const noexcept { return type_; }

    Found find(const std::type_info& target, std::ptrdiff_t& offset) const noexcept {
        for (std::size_t i = slotOf(target), probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
            const Slot& s = slots_[i];
            const std::type_info* key = s.target.load(std::memory_order_acquire);
            if (key == &target) {
                offset = s.offset;
                return s.offset == kNone ? Found::No : Found::Yes;
            }
            if (!key) return Found::Unknown;
        }
        return Found::Unknown;
    }
    // Remembers a cast's outcome (kNone: not that type); a full table simply
    // stops remembering.
    void remember(const std::type_info& target, std::ptrdiff_t offset);

    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

private:
    explicit ComponentCasts(const std::type_info& type) : type_(type) {}
    // An open table keyed by the type_info's address; a slot's offset is
    // written before its key is published, and neither changes afterwards.
    struct Slot {
        std::atomic<const std::type_info*> target{nullptr};
        std::ptrdiff_t offset = 0;
    };
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kMaxEntries = 48; // probes stay short
    static std::size_t slotOf(const std::type_info& t) noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(&t);
        return static_cast<std::size_t>((a >> 3) ^ (a >> 9)) % kSlots;
    }

    const std::type_info& type_;
    std::array<Slot, kSlots> slots_{};
    std::size_t entries_ = 0; // under writeMu_
    std::mutex writeMu_;
};

} // namespace zq::detail
