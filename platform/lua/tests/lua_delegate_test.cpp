/*
 * Checks C++ delegates made from Lua functions: their equality, the conversion of arguments and
 * results, the passing on of errors and the behaviour after the state closes. The usual path is to
 * push a function on the Lua stack, make a delegate from that slot, pop the slot and call the
 * delegate from C++. A small registry bound to scripts stores delegates, so registration and
 * removal can also be driven from Lua.
 */
#include "platform/base/log.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq::lua {
namespace {

using ValueHandler = Delegate<void(const Value&)>;
using IntHandler = Delegate<void(int)>;

// A registry like the event bus's: handlers found again by equality.
struct Registry {
    std::vector<ValueHandler> handlers;
    void add(ValueHandler h) { handlers.push_back(std::move(h)); }
    // Erases the first equal handler and leaves later duplicates in place, so a handler added
    // twice must be removed twice. Returns false when nothing matches.
    bool remove(ValueHandler h) {
        auto it = std::find(handlers.begin(), handlers.end(), h);
        if (it == handlers.end()) return false;
        handlers.erase(it);
        return true;
    }
    void fire(const Value& v) {
        // Runs over a copy, because a handler that adds or removes entries would otherwise
        // invalidate the iteration. An exception from a handler ends the run and reaches the
        // caller.
        auto copy = handlers;
        for (auto& h : copy) h(v);
    }
};

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        bindDelegateType<void(const Value&)>(s, "ValueHandler");
        ClassBuilder<Registry>(s, "Registry")
            .staticProperty("Instance", [this]() -> Registry& { return reg; })
            .method<&Registry::add>("Add")
            .method<&Registry::remove>("Remove");
    }
    // Declared before the state, so it is destroyed after it; delegates left in the registry are
    // released when the state is already gone.
    Registry reg;
    LuaState s;
};

TEST_F(DelegateTest, SameFunctionGivesEqualDelegates) {
    s.doString("got = {} function onValue(v) got[#got + 1] = tostring(v) end function other() end");
    s.pushFunction("onValue");
    // makeDelegate reads the stack slot without popping it, so the same slot serves twice and the
    // caller pops it once afterwards.
    auto a = makeDelegate<void(const Value&)>(s.L(), -1);
    auto b = makeDelegate<void(const Value&)>(s.L(), -1);
    lua_pop(s.L(), 1);
    s.pushFunction("other");
    auto c = makeDelegate<void(const Value&)>(s.L(), -1);
    lua_pop(s.L(), 1);
    // Equality follows the Lua function behind the delegate, not the delegate object, which is
    // what lets a registry find a handler again.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    a(Value(5));
    b(Value("x"));
    EXPECT_EQ(s.doString("return table.concat(got, ',')")[0], Value("5,x"));
}

TEST_F(DelegateTest, ScriptsUnregisterWhatTheyRegistered) {
    s.doString(R"(
        seen = {}
        function onValue(v) seen[#seen + 1] = v end
        local r = Registry.Instance
        r:Add(onValue)                      -- a plain function
        r:Add(ValueHandler(onValue))        -- a handler object from the same function
        r:Add(function(v) seen[#seen + 1] = "anon" end)
    )");
    ASSERT_EQ(reg.handlers.size(), 3u);
    reg.fire(Value(1));
    EXPECT_EQ(s.doString("return #seen")[0].asInteger(), 3);
    auto r = s.doString(R"(
        local r = Registry.Instance
        return r:Remove(ValueHandler(onValue)), r:Remove(onValue), r:Remove(onValue)
    )");
    // Both onValue entries are equal however they were wrapped, so the first two removals succeed,
    // the third finds none, and the anonymous function is the one left.
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_FALSE(r[2].asFlag());
    EXPECT_EQ(reg.handlers.size(), 1u);
    // A number is not a function, so the constructor raises an error and pcall returns false as
    // its first result.
    auto bad = s.doString("return pcall(ValueHandler, 3)");
    EXPECT_FALSE(bad[0].asFlag());
}

TEST_F(DelegateTest, ArgumentsAndResultsCross) {
    s.doString(R"(
        function twice(n) return n * 2 end
        function describe(v) return type(v) .. ":" .. tostring(v) end
    )");
    s.pushFunction("twice");
    // The signature decides the conversions: 21 goes in as a number and the Lua result comes back
    // as the int 42.
    auto twice = makeDelegate<int(int)>(s.L(), -1);
    lua_pop(s.L(), 1);
    EXPECT_EQ(twice(21), 42);
    s.pushFunction("describe");
    auto describe = makeDelegate<std::string(const Value&)>(s.L(), -1);
    lua_pop(s.L(), 1);
    struct Case {
        Value in;
        std::string out;
    };
    for (const auto& c : std::vector<Case>{{Value(), "nil:nil"},
                                           {Value(3), "number:3"},
                                           {Value(2.5f), "number:2.5"},
                                           {Value(true), "boolean:true"},
                                           {Value("t"), "string:t"}})
        EXPECT_EQ(describe(c.in), c.out);
}

TEST_F(DelegateTest, LuaErrorsBecomeCppErrors) {
    s.doString("function explode(v) error('handler failed: ' .. tostring(v)) end");
    s.pushFunction("explode");
    auto d = makeDelegate<void(const Value&)>(s.L(), -1);
    lua_pop(s.L(), 1);
    try {
        d(Value(9));
        FAIL() << "no error";
    } catch (const LuaError& e) {
        // Lua's error function puts the chunk position in front of the message, so the text is
        // searched for and not compared whole.
        EXPECT_NE(std::string(e.what()).find("handler failed: 9"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lua_gettop(s.L()), 0) << "the stack is balanced after an error";
    // A registry fired from Lua: the handler's error reaches the script.
    bindFunction(s, "fire", [this](const Value& v) { reg.fire(v); });
    reg.add(d);
    // The error crosses the boundary twice: explode fails in Lua, the delegate throws LuaError
    // through Registry::fire, and the bound function turns it back into a Lua error that pcall
    // catches.
    auto r = s.doString("return pcall(fire, 'x')");
    EXPECT_FALSE(r[0].asFlag());
    EXPECT_NE(r[1].toString().find("handler failed: x"), std::string::npos) << r[1].toString();
}

TEST_F(DelegateTest, InertOnceTheStateIsClosed) {
    LogCapture log;
    s.doString("count = 0 function bump() count = count + 1 return count end");
    s.pushFunction("bump");
    auto d = makeDelegate<int()>(s.L(), -1);
    // Made from the same Lua function as d but with another signature, so it counts as a separate
    // handler for the warnings.
    auto v = makeDelegate<void(const Value&)>(s.L(), -1);
    lua_pop(s.L(), 1);
    EXPECT_EQ(d(), 1);
    s.close();
    // With the state closed, the call returns a default int, not an error; before the close the
    // same delegate returned 1.
    EXPECT_EQ(d(), 0);
    v(Value(1));
    EXPECT_EQ(d(), 0);
    v(Value(2));
    // Each delegate was called twice after the close, four calls in all, yet two warnings are
    // expected.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u) << "one line per handler left behind, not per call";
    EXPECT_TRUE(log.contains("its Lua state is closed"));
    // Dropping the last copy after close must not touch the closed state.
    d = nullptr;
    v = nullptr;
}

TEST_F(DelegateTest, StatesDoNotShareIdentities) {
    LuaState other;
    s.doString("function f() end");
    other.doString("function f() end");
    s.pushFunction("f");
    auto a = makeDelegate<void()>(s.L(), -1);
    lua_pop(s.L(), 1);
    other.pushFunction("f");
    auto b = makeDelegate<void()>(other.L(), -1);
    lua_pop(other.L(), 1);
    // Both functions have the same name and source, but each belongs to its own state, so their
    // delegates must differ.
    EXPECT_FALSE(a == b);
}

} // namespace
} // namespace zq::lua
