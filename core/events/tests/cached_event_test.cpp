/*
 * Checks the order in which the bus sends cached events: a single pop takes the newest, while
 * popping all goes from the oldest onward and includes what handlers add on the way.
 */
#include "event_test_support.h"

namespace zq::test {
namespace {

class CachedEvents : public BusTest {};

TEST_F(CachedEvents, PopSingleSendsTheLastPushedAndPopAllTheRestInOrder) {
    bus().Register(1, rec.object("one"));
    bus().Register(2, rec.object("two"));
    bus().Register(2, rec.lua("two lua"));
    bus().PushCachedEvent(1, Value("A"));
    bus().PushCachedEvent(2, Value("B"));
    bus().PushCachedEvent(1, Value("C"));
    // C was pushed last and goes out first; A and B stay cached in their order.
    bus().PopSingleCachedEvent();
    EXPECT_EQ(rec.take(), Calls{"one text C"});
    bus().PopAllCachedEvent();
    EXPECT_EQ(rec.take(), (Calls{"one text A", "two text B", "two lua text B"}));
    EXPECT_EQ(bus().CachedEventCount(), 0u);
    bus().PopSingleCachedEvent();
    bus().PopAllCachedEvent();
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(CachedEvents, PopAllAlsoSendsWhatHandlersPushMeanwhile) {
    int depth = 0;
    bus().Register(1, EventObjectHandler::from([&](const Value& v) {
                       rec.calls.push_back(*v.asText());
                       // Only the first two calls push: A adds A+ and B adds B+, both behind B.
                       // The next two calls add nothing, so the loop ends.
                       if (depth++ < 2) bus().PushCachedEvent(1, Value(*v.asText() + "+"));
                   }));
    bus().PushCachedEvent(1, Value("A"));
    bus().PushCachedEvent(1, Value("B"));
    bus().PopAllCachedEvent();
    EXPECT_EQ(rec.take(), (Calls{"A", "B", "A+", "B+"}));
    EXPECT_EQ(bus().CachedEventCount(), 0u);
}

TEST_F(CachedEvents, ClearDropsWithoutSendingAndIdsWithoutHandlersAreSkipped) {
    bus().Register(1, rec.object());
    bus().PushCachedEvent(1, Value(1));
    bus().ClearAllCachedEvent();
    bus().PopAllCachedEvent();
    EXPECT_TRUE(rec.take().empty());
    bus().PushCachedEvent(42, Value(1)); // nobody listens
    bus().PushCachedEvent(1, Value(2));
    // The event for 42 leaves the cache without a call and does not hold up the one behind it.
    bus().PopAllCachedEvent();
    EXPECT_EQ(rec.take(), Calls{"object integer 2"});
}

} // namespace
} // namespace zq::test
