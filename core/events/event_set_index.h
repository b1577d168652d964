#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq {

class ZqEventCallback;

// The immediate sends' way from an event id to its handler set: open
// addressing with linear probing over a power-of-two table, a multiplicative
// hash and no nodes, so a lookup is a multiply, a shift and usually one slot.
// It only points into the bus's own map and belongs to the main thread.
class EventSetIndex {
public:
    EventSetIndex() { resize(16); }

    ZqEventCallback* find(int id) const {
        for (std::size_t i = slotOf(id);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.id == id && s.set) return s.set;
            if (!s.set) return nullptr;
        }
    }

    // Adds the id or points it at another set.
    void put(int id, ZqEventCallback* set) {
        if ((count_ + 1) * 2 > slots_.size()) resize(slots_.size() * 2);
        std::size_t i = slotOf(id);
        while (slots_[i].set && slots_[i].id != id) i = (i + 1) & mask_;
        if (!slots_[i].set) ++count_;
        slots_[i] = {id, set};
    }

    void erase(int id) {
        std::size_t i = slotOf(id);
        while (slots_[i].set && slots_[i].id != id) i = (i + 1) & mask_;
        if (!slots_[i].set) return;
        --count_;
        // Backward shift: every later entry of the run that may sit in the
        // hole moves into it, so no lookup ever stops short of its entry.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & mask_; slots_[j].set; j = (j + 1) & mask_) {
            const std::size_t home = slotOf(slots_[j].id);
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = {};
    }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        int id = 0;
        ZqEventCallback* set = nullptr;
    };

    std::size_t slotOf(int id) const {
        return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 0x9E3779B1u) >> shift_);
    }

    void resize(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        mask_ = capacity - 1;
        shift_ = 32;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        count_ = 0;
        for (const Slot& s : old)
            if (s.set) put(s.id, s.set);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 32;
    std::size_t count_ = 0;
};

} // namespace zq
