#include "core/events/event_set_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

namespace zq {
namespace {

ZqEventCallback* setFor(int id) {
    return reinterpret_cast<ZqEventCallback*>(static_cast<std::uintptr_t>(id) * 16 + 8);
}

// Random puts and erases over a small id range (so runs collide and wrap,
// and the table grows) against a plain map: every id reads the same after
// each step.
TEST(EventSetIndex, AgreesWithAMapThroughPutsErasesAndGrowth) {
    struct Case {
        int ids; // ids drawn from [-ids/2, ids/2)
        int steps;
        unsigned seed;
    };
    for (const Case c : {Case{8, 2000, 1}, Case{40, 4000, 2}, Case{300, 20000, 3}, Case{5000, 20000, 4}}) {
        EventSetIndex index;
        std::unordered_map<int, ZqEventCallback*> ref;
        std::mt19937 rng(c.seed);
        std::uniform_int_distribution<int> pick(-c.ids / 2, c.ids / 2 - 1);
        for (int step = 0; step < c.steps; ++step) {
            const int id = pick(rng);
            if (rng() % 3 == 0) {
                index.erase(id);
                ref.erase(id);
            } else {
                ZqEventCallback* set = setFor(id + step % 2);
                index.put(id, set);
                ref[id] = set;
            }
            ASSERT_EQ(index.size(), ref.size()) << c.seed << " step " << step;
            if (step % 97 == 0 || c.ids <= 40)
                for (int k = -c.ids / 2; k < c.ids / 2; ++k) {
                    const auto it = ref.find(k);
                    ASSERT_EQ(index.find(k), it == ref.end() ? nullptr : it->second)
                        << c.seed << " step " << step;
                }
        }
    }
}

TEST(EventSetIndex, EmptyFindsNothingAndEraseOfAMissingIdIsHarmless) {
    EventSetIndex index;
    EXPECT_EQ(index.find(0), nullptr);
    index.erase(7);
    index.put(7, setFor(7));
    index.erase(8);
    EXPECT_EQ(index.find(7), setFor(7));
    EXPECT_EQ(index.size(), 1u);
}

} // namespace
} // namespace zq
