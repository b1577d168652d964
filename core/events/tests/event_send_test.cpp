/*
 * Pins down what an immediate send does: which handler kinds each SendEvent overload reaches, in
 * which order and with what value. Handlers made by rec write a line per call, and take() hands
 * those lines over and starts afresh, so each check covers the sends since the one before. The
 * later tests change registrations, nest sends, throw or destroy the bus from inside a handler, to
 * fix what a running send still calls.
 */
#include "event_test_support.h"

#include "core/events/zq_delegate.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace zq::test {
namespace {

constexpr int kId = 3001;

class SendEvent : public BusTest {
protected:
    void registerAllKinds() {
        // Registered against the send order: the order is by kind, not by registration.
        bus().Register(kId, rec.lua());
        bus().Register(kId, rec.object());
        bus().Register(kId, rec.real());
        bus().Register(kId, rec.integer());
        bus().Register(kId, rec.none());
    }
};

// Numbers reach both number kinds, the kind that was sent first, but not the object kind; a Value
// reaches only the object and Lua kinds. The Lua handler sees the value as sent, so 7 is still an
// integer for it after the float handler had it as a float.
TEST_F(SendEvent, EachOverloadCallsItsKindsInOrder) {
    struct Case {
        const char* name;
        std::function<void(ZqEventMgr&)> send;
        Calls expected;
    };
    const Case cases[] = {
        {"none", [](ZqEventMgr& b) { b.SendEvent(kId); }, {"none", "lua nil"}},
        {"int", [](ZqEventMgr& b) { b.SendEvent(kId, 7); }, {"int 7", "float 7", "lua integer 7"}},
        {"negative int",
         [](ZqEventMgr& b) { b.SendEvent(kId, -3); },
         {"int -3", "float -3", "lua integer -3"}},
        {"float", [](ZqEventMgr& b) { b.SendEvent(kId, 2.9f); }, {"float 2.9", "int 2", "lua float 2.9"}},
        {"negative float",
         [](ZqEventMgr& b) { b.SendEvent(kId, -2.9f); },
         {"float -2.9", "int -2", "lua float -2.9"}},
        {"object",
         [](ZqEventMgr& b) { b.SendEvent(kId, Value("hero")); },
         {"object text hero", "lua text hero"}},
        {"flag", [](ZqEventMgr& b) { b.SendEvent(kId, Value(true)); }, {"object flag true", "lua flag true"}},
        {"null object", [](ZqEventMgr& b) { b.SendEvent(kId, Value()); }, {"object nil", "lua nil"}},
    };
    registerAllKinds();
    for (const auto& c : cases) {
        c.send(bus());
        EXPECT_EQ(rec.take(), c.expected) << c.name;
    }
}

TEST_F(SendEvent, FloatToIntHandlersTruncatesTowardZeroAndSaturates) {
    bus().Register(kId, rec.integer());
    // A plain cast of NaN or of a float beyond the int range is undefined in C++, so the bus has
    // to settle these itself: 1e10 becomes 2147483647, -1e10 becomes -2147483648 and NaN becomes
    // 0.
    const std::pair<float, std::int32_t> cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.99f, 0},
        {-0.5f, 0},
        {1e10f, std::numeric_limits<std::int32_t>::max()},
        {-1e10f, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (auto [in, out] : cases) {
        bus().SendEvent(kId, in);
        EXPECT_EQ(rec.take(), Calls{"int " + std::to_string(out)}) << in;
    }
}

TEST_F(SendEvent, OnlyTheKindsOfTheOverloadAreCalled) {
    bus().Register(kId, rec.integer());
    bus().Register(kId, rec.object());
    bus().SendEvent(kId);
    EXPECT_TRUE(rec.take().empty());
    bus().Register(kId, rec.none());
    bus().SendEvent(kId, Value(1));
    EXPECT_EQ(rec.take(), Calls{"object integer 1"});
}

TEST_F(SendEvent, UnknownIdSendsNothingAndHandlersRunInRegistrationOrder) {
    bus().SendEvent(999);
    bus().SendEvent(999, 1);
    bus().Register(kId, rec.none("a"));
    bus().Register(kId, rec.none("b"));
    // Kept in a variable because Unregister needs an equal handler, and a second rec.none("c")
    // would be a different one.
    auto twice = rec.none("c");
    bus().Register(kId, twice);
    bus().Register(kId, twice);
    bus().SendEvent(kId);
    EXPECT_EQ(rec.take(), (Calls{"a", "b", "c", "c"}));

    bus().Unregister(kId, twice); // the last occurrence only
    bus().SendEvent(kId);
    EXPECT_EQ(rec.take(), (Calls{"a", "b", "c"}));
}

TEST_F(SendEvent, UnregisterRemovesTheLastOccurrenceAmongEqualHandlers) {
    struct Owner {
        Recorder* rec;
        std::string tag;
        void onNone() { rec->calls.push_back(tag); }
    };
    Owner x{&rec, "x"}, y{&rec, "y"};
    bus().Register(kId, EventNoneHandler::of(&x, &Owner::onNone));
    bus().Register(kId, EventNoneHandler::of(&y, &Owner::onNone));
    bus().Register(kId, EventNoneHandler::of(&x, &Owner::onNone));
    // Equality takes in the object as well as the method, so y's handler does not match. Of x, y,
    // x the last goes; taking the first would leave y, x.
    bus().Unregister(kId, EventNoneHandler::of(&x, &Owner::onNone)); // a fresh, equal delegate
    bus().SendEvent(kId);
    EXPECT_EQ(rec.take(), (Calls{"x", "y"}));
}

TEST_F(SendEvent, IdEntryLivesWhileAnyKindHasAHandler) {
    auto none = rec.none();
    auto integer = rec.integer();
    bus().Register(kId, none);
    bus().Register(kId, integer);
    bus().Unregister(kId, none);
    EXPECT_TRUE(bus().HasHandlers(kId));
    bus().SendEvent(kId, 4);
    EXPECT_EQ(rec.take(), Calls{"int 4"});
    bus().Unregister(kId, rec.integer()); // not registered: nothing removed
    EXPECT_TRUE(bus().HasHandlers(kId));
    bus().Unregister(kId, integer);
    EXPECT_FALSE(bus().HasHandlers(kId));
    bus().Unregister(kId, integer); // no entry: nothing happens
    bus().Register(kId, EventIntHandler());
    EXPECT_FALSE(bus().HasHandlers(kId)) << "a null handler registers nothing";
}

TEST_F(SendEvent, LuaHandlersMadeWithOneKeyAreTheSameHandler) {
    // withKey gives the handler its identity from the key and not from the callable, so each
    // make() builds a new lambda and still yields an equal handler.
    const DelegateKey key{&rec, {1, 2, 3}};
    auto make = [&] {
        return EventLuaHandler(Delegate<void(const Value&)>::withKey(
            key, [this](const Value& v) { rec.calls.push_back("lua " + describe(v)); }));
    };
    bus().Register(kId, make());
    bus().SendEvent(kId, 5);
    EXPECT_EQ(rec.take(), Calls{"lua integer 5"});
    bus().Unregister(kId, make());
    EXPECT_FALSE(bus().HasHandlers(kId));
}

TEST_F(SendEvent, ObjectAndLuaKindsStaySeparate) {
    const DelegateKey key{&rec, {9, 9, 9}};
    auto fn = [this](const Value&) { rec.calls.push_back("hit"); };
    bus().Register(kId, EventObjectHandler::withKey(key, fn));
    // Unregister looks only among handlers of the kind it is given, so an equal key is not enough
    // to remove the object handler.
    bus().Unregister(kId, EventLuaHandler::withKey(key, fn)); // same identity, other kind
    bus().SendEvent(kId, Value("x"));
    EXPECT_EQ(rec.take(), Calls{"hit"});
}

struct ChangeCase {
    const char* name;
    // Runs inside the first int handler of the send.
    std::function<void(ZqEventMgr&, Recorder&, const EventIntHandler& self, const EventIntHandler& second,
                       const EventFloatHandler& floatHandler)>
        change;
    Calls firstSend;
    Calls secondSend;
};

TEST_F(SendEvent, HandlersChangingRegistrationsDuringASend) {
    // A send fixes the list of a kind when it starts walking it and looks at later kinds when it
    // gets to them. Hence second, unregistered by first, still runs once, and a late float is
    // called at once while a late int first shows up in the second send.
    const ChangeCase cases[] = {
        {"unregistering a later kind skips it in this send",
         [](ZqEventMgr& b, Recorder&, auto&, auto&, auto& f) { b.Unregister(kId, f); },
         {"first", "second 1", "lua integer 1"},
         {"first", "second 1", "lua integer 1"}},
        {"unregistering in the current kind does not stop its walk",
         [](ZqEventMgr& b, Recorder&, auto&, auto& s, auto&) { b.Unregister(kId, s); },
         {"first", "second 1", "float 1", "lua integer 1"},
         {"first", "float 1", "lua integer 1"}},
        {"registering a later kind reaches it in this send",
         [](ZqEventMgr& b, Recorder& r, auto&, auto&, auto&) { b.Register(kId, r.real("late")); },
         {"first", "second 1", "float 1", "late 1", "lua integer 1"},
         {"first", "second 1", "float 1", "late 1", "lua integer 1"}},
        {"registering in the current kind waits for the next send",
         [](ZqEventMgr& b, Recorder& r, auto&, auto&, auto&) { b.Register(kId, r.integer("late")); },
         {"first", "second 1", "float 1", "lua integer 1"},
         {"first", "second 1", "late 1", "float 1", "lua integer 1"}},
    };
    for (const auto& c : cases) {
        // The fixture resets once per test, but every case here needs an empty bus.
        resetSingletons();
        Recorder r;
        std::function<void()> hook;
        auto first = EventIntHandler::from([&](std::int32_t) {
            r.calls.push_back("first");
            if (hook) hook();
        });
        auto second = r.integer("second");
        auto floatHandler = r.real("float");
        bus().Register(kId, first);
        bus().Register(kId, second);
        bus().Register(kId, floatHandler);
        bus().Register(kId, r.lua());
        // Set after the registrations, because the change works on handlers that must already be
        // on the bus.
        hook = [&] { c.change(bus(), r, first, second, floatHandler); };
        bus().SendEvent(kId, 1);
        EXPECT_EQ(r.take(), c.firstSend) << c.name;
        // Without the hook the second send shows the registrations the change left; with it, late
        // would be registered again.
        hook = nullptr;
        bus().SendEvent(kId, 1);
        EXPECT_EQ(r.take(), c.secondSend) << c.name;
    }
}

TEST_F(SendEvent, SetFreedDuringASendCountsAsEmptyEvenWhenReused) {
    auto lua = rec.lua();
    EventIntHandler first;
    first = EventIntHandler::from([&](std::int32_t) {
        rec.calls.push_back("first");
        bus().Unregister(kId, first);
        bus().Unregister(kId, lua);
        // The freed set goes back to its pool and is taken again at once.
        bus().Register(kId + 1, rec.lua("other"));
        // Float and Lua are the kinds an int send still has ahead of it, so a send that kept using
        // the old set would call these two with 1.
        bus().Register(kId + 1, rec.real("other float"));
    });
    bus().Register(kId, first);
    bus().Register(kId, lua);
    bus().SendEvent(kId, 1);
    EXPECT_EQ(rec.take(), Calls{"first"});
    bus().SendEvent(kId + 1, 2);
    EXPECT_EQ(rec.take(), (Calls{"other float 2", "other integer 2"}));
}

// The list a send walks stays whole however often the handlers replace it,
// in nested sends too; the lists replaced meanwhile are let go afterwards.
TEST_F(SendEvent, ListReplacedOverAndOverDuringNestedSendsIsWalkedWhole) {
    int calls = 0, depth = 0;
    std::vector<EventIntHandler> added;
    // Each of the four nested runs adds 20 handlers before going deeper, so the innermost one
    // finds 80 in added, unregisters them all and clears it; the outer runs then find it empty.
    auto churn = EventIntHandler::from([&](std::int32_t) {
        ++calls;
        for (int i = 0; i < 20; ++i) {
            added.push_back(EventIntHandler::from([](std::int32_t) {}));
            bus().Register(kId, added.back());
        }
        // depth++ < 3 holds for the first three runs, which makes four sends and so four calls of
        // churn and of tail.
        if (depth++ < 3) bus().SendEvent(kId, 1);
        for (auto& h : added) bus().Unregister(kId, h);
        added.clear();
    });
    auto tail = rec.integer("tail");
    bus().Register(kId, churn);
    bus().Register(kId, tail);
    bus().SendEvent(kId, 1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(rec.take(), (Calls{"tail 1", "tail 1", "tail 1", "tail 1"}));
    bus().Unregister(kId, churn);
    bus().SendEvent(kId, 2);
    EXPECT_EQ(rec.take(), Calls{"tail 2"});
}

TEST_F(SendEvent, ExceptionReachesTheSenderAndSkipsTheRest) {
    // The throwing handler comes first, so both the rest of the int kind and the whole float kind
    // are left out.
    bus().Register(kId, EventIntHandler::from([](std::int32_t) { throw std::runtime_error("boom"); }));
    bus().Register(kId, rec.integer());
    bus().Register(kId, rec.real());
    EXPECT_THROW(bus().SendEvent(kId, 1), std::runtime_error);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(SendEvent, DestroyFromAHandlerLeavesTheSendToFinish) {
    // The bus is reset while its own send is running; the handlers behind this one, in the same
    // kind and in the Lua kind, must still be called.
    bus().Register(kId, EventNoneHandler::from([] { ZqEventMgr::ResetInstance(); }));
    bus().Register(kId, rec.none());
    bus().Register(kId, rec.lua());
    bus().SendEvent(kId);
    EXPECT_EQ(rec.take(), (Calls{"none", "lua nil"}));
    EXPECT_FALSE(bus().HasHandlers(kId)) << "the next Instance is a new, empty bus";
}

TEST(ZqDelegate, SharedCallbackTypes) {
    ZqDelegate holder;
    (void)holder;
    int calls = 0;
    auto cb =
        ZqDelegate::CommomVoidDelegateWithParam::from([&](const Value& v) { calls += int(v.asInteger()); });
    ZqDelegate::CommomVoidDelegateWithoutParam none =
        ZqDelegate::CommomVoidDelegateWithoutParam::from([&] { ++calls; });
    // 4 comes from cb and 1 from none, which makes the 5 below.
    cb(Value(4));
    none();
    EXPECT_EQ(calls, 5);
}

} // namespace
} // namespace zq::test
