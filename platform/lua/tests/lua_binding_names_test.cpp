/*
 * Checks how script names are claimed when C++ functions and classes are bound into a Lua state. A
 * row label set on the state applies to the bindings made after it, so the tests set a label,
 * bind, and change the label before binding again. A refusal surfaces as a LuaError whose text is
 * compared whole. Accepted names are read back from the state's list of bindings and then used
 * from a script, so the record and the working binding are checked on one setup.
 */
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace zq::lua {
namespace {

struct Meter {
    int value = 0;
    int read() const { return value; }
};
// A second C++ type with no members, needed to show that two different classes cannot share one
// script name.
struct Gauge {};

// Turns the outcome of a binding into text: a LuaError gives its message and no exception gives
// "accepted", so a binding that wrongly succeeds fails the comparison with a readable value. Other
// exception types pass through to the test framework.
std::string refusal(const std::function<void()>& bind) {
    try {
        bind();
    } catch (const LuaError& e) {
        return e.what();
    }
    return "accepted";
}

// Each script name has one owner: a second binding of a taken name is
// refused with the rows of both, whatever kind of binding takes it.
TEST(LuaBindingNames, ATakenNameIsRefusedWithBothRows) {
    struct Case {
        const char* what;
        // Both steps take the state as an argument because the loop builds a new one for each
        // case; a name taken in one case is free again in the next.
        std::function<void(LuaState&)> first, second;
        std::string message;
    };
    // The message names the part that is taken, not always the full name asked for: binding
    // Play.Loud needs Play to be a table, but Play already holds a function, so Play is reported.
    const Case cases[] = {
        {"a function twice", [](LuaState& s) { bindFunction(s, "ZqUtil.PlaySfx", [] {}); },
         [](LuaState& s) { bindFunction(s, "ZqUtil.PlaySfx", [] {}); },
         "ZqUtil.PlaySfx bound twice: rows 'sound' and 'world util'"},
        {"a function over a class's static function",
         [](LuaState& s) { ClassBuilder<Meter>(s, "ZqUtil").staticFunction("PlaySfx", [] { return 1; }); },
         [](LuaState& s) { bindFunction(s, "ZqUtil.PlaySfx", [] {}); },
         "ZqUtil.PlaySfx bound twice: rows 'sound' and 'world util'"},
        {"a class over a table of functions", [](LuaState& s) { bindFunction(s, "Meter.Make", [] {}); },
         [](LuaState& s) { ClassBuilder<Meter>(s, "Meter").constructor<>(); },
         "Meter bound twice: rows 'sound' and 'world util'"},
        {"two classes of one name", [](LuaState& s) { ClassBuilder<Meter>(s, "Meter").constructor<>(); },
         [](LuaState& s) { ClassBuilder<Gauge>(s, "Meter").constructor<>(); },
         "Meter bound twice: rows 'sound' and 'world util'"},
        {"a function over a class", [](LuaState& s) { ClassBuilder<Meter>(s, "Meter").constructor<>(); },
         [](LuaState& s) { bindFunction(s, "Meter", [] {}); },
         "Meter bound twice: rows 'sound' and 'world util'"},
        {"a function inside a function", [](LuaState& s) { bindFunction(s, "Play", [] {}); },
         [](LuaState& s) { bindFunction(s, "Play.Loud", [] {}); },
         "Play bound twice: rows 'sound' and 'world util'"},
        {"a function over a constant",
         [](LuaState& s) { ClassBuilder<Meter>(s, "Meter").constant("Max", 9); },
         [](LuaState& s) { bindFunction(s, "Meter.Max", [] {}); },
         "Meter.Max bound twice: rows 'sound' and 'world util'"},
        {"a function over the state's own", [](LuaState&) {},
         [](LuaState& s) { bindFunction(s, "print", [] {}); },
         "print bound over a value the state already holds (row 'world util')"},
    };
    for (const Case& c : cases) {
        LuaState s;
        s.setBindingRow("sound");
        c.first(s);
        // The label changes between the two steps, so the message can tell the row that bound the
        // name first from the row that came second.
        s.setBindingRow("world util");
        EXPECT_EQ(refusal([&] { c.second(s); }), c.message) << c.what;
    }
}

TEST(LuaBindingNames, WithoutRowsTheMessageNamesTheNameAlone) {
    LuaState s;
    bindFunction(s, "Twice", [] {});
    EXPECT_EQ(refusal([&] { bindFunction(s, "Twice", [] {}); }), "Twice bound twice");
}

// What was bound, with its kind and its row: the index of script names.
TEST(LuaBindingNames, EveryBoundNameIsRecordedWithItsKindAndRow) {
    LuaState s;
    s.setBindingRow("meters");
    ClassBuilder<Meter>(s, "Meter")
        .constructor<>()
        .method<&Meter::read>("Read")
        .field<&Meter::value>("value")
        .property("doubled", [](Meter& m) { return 2 * m.value; })
        .staticProperty("count", [] { return 1; })
        .staticFunction("Make", [] { return Meter{}; })
        .staticFunction("Make", [](int v) { return Meter{v}; })
        .constant("Max", 9);
    s.setBindingRow("util");
    bindFunction(s, "ZqUtil.Now", [] { return 0; });
    s.setBindingRow({});
    std::map<std::string, std::pair<std::string, std::string>> seen;
    // The map keeps one entry per name and would hide a repeated record, which is why Meter.Make
    // is counted below on the list itself.
    for (const auto& b : s.bindings()) seen[b.name] = {b.kind, b.row};
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(seen["Meter"], P("class", "meters"));
    EXPECT_EQ(seen["Meter.New"], P("constructor", "meters"));
    EXPECT_EQ(seen["Meter:Read"], P("method", "meters"));
    // A bound data member can be read and written, while doubled was given a getter alone and is
    // recorded as readable.
    EXPECT_EQ(seen["Meter.value"], P("property (read, write)", "meters"));
    EXPECT_EQ(seen["Meter.doubled"], P("property (read)", "meters"));
    EXPECT_EQ(seen["Meter.count"], P("static property (read)", "meters"));
    EXPECT_EQ(seen["Meter.Make"], P("static function", "meters"));
    EXPECT_EQ(seen["Meter.Max"], P("constant", "meters"));
    EXPECT_EQ(seen["ZqUtil.Now"], P("function", "util"));
    EXPECT_EQ(seen["Object"], P("class", "")) << "the binding layer's own class";
    std::size_t makes = 0;
    for (const auto& b : s.bindings()) makes += b.name == "Meter.Make";
    EXPECT_EQ(makes, 1u) << "overloads of one name are one entry";
    // The names work as bound.
    auto r = s.doString("local m = Meter.Make(4) return m:Read(), m.doubled, Meter.Max, Meter.count");
    ASSERT_EQ(r.size(), 4u);
    // Make(4) passes one argument, so the int overload builds a Meter holding 4; Read returns 4
    // and doubled returns 2 * 4 = 8.
    EXPECT_EQ(r[0].asNumber(), 4);
    EXPECT_EQ(r[1].asNumber(), 8);
    EXPECT_EQ(r[2].asNumber(), 9);
    EXPECT_EQ(r[3].asNumber(), 1);
}

} // namespace
} // namespace zq::lua
