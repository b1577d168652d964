// The cost of a bound C++ call from Lua against a bare lua_CFunction doing
// the same work: a static function, an instance method with two arguments in
// each form a binding takes (its pointer as template argument, a lambda
// without captures in the call, a lambda at namespace scope as template
// argument, a call that leaves a default out, and a lambda with captures,
// the one callable the binding keeps as a value) and a property read. Each
// side runs a Lua loop of kCalls calls, paired in one benchmark; the figure
// is the ratio bound / bare, printed at the end. BM_StaticSameChecks and
// BM_MethodSameChecks set the bound function and method against bare ones
// that check the argument count and types as the binding must (extra
// arguments and strings are not numbers to it): what is left of the ratio
// there is the binding's own. (The bare method is found through a table
// __index; the bound classes' Lua function measured the same here. The bare
// property goes through the bound classes' own Lua __index form.)
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"
#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kCalls = 1000;

struct Counter {
    double total = 0;
    double add(double a, double b) {
        total += a + b;
        return total;
    }
    double value() const { return total; }
    static double twice(double x) { return x * 2; }
};

constexpr auto kAdd = [](Counter& c, double a, double b) { return c.add(a, b); };

const char kCounterMeta[] = "bench.Counter";
const char kCounterPropMeta[] = "bench.CounterWithProperties";
const char kCounterCheckedMeta[] = "bench.CounterChecked";

int bareTwice(lua_State* L) {
    lua_pushnumber(L, Counter::twice(luaL_checknumber(L, 1)));
    return 1;
}
int bareTwiceSameChecks(lua_State* L) {
    if (lua_gettop(L) != 1 || lua_type(L, 1) != LUA_TNUMBER) return luaL_error(L, "bad argument #1");
    lua_pushnumber(L, Counter::twice(lua_tonumber(L, 1)));
    return 1;
}
int bareAdd(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterMeta));
    lua_pushnumber(L, c->add(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
    return 1;
}
int bareAddSameChecks(lua_State* L) {
    auto* c = static_cast<Counter**>(luaL_testudata(L, 1, kCounterCheckedMeta));
    if (lua_gettop(L) != 3 || !c || lua_type(L, 2) != LUA_TNUMBER || lua_type(L, 3) != LUA_TNUMBER)
        return luaL_error(L, "bad arguments");
    lua_pushnumber(L, (*c)->add(lua_tonumber(L, 2), lua_tonumber(L, 3)));
    return 1;
}
int bareAddOptional(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterMeta));
    lua_pushnumber(L, c->add(luaL_checknumber(L, 2), luaL_optnumber(L, 3, 1)));
    return 1;
}
// The bare property read: the getter is a lua_CFunction like the bound one,
// found by the same Lua __index closure form the binding layer gives its
// instances (methods first, then getters), so that both sides differ only
// in what the binding adds to the getter call.
int bareValue(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterPropMeta));
    lua_pushnumber(L, c->value());
    return 1;
}
const char kIndexForm[] = R"(
    local rawget = rawget
    return function(methods, getters)
        return function(o, k)
            local m = rawget(methods, k)
            if m ~= nil then return m end
            local g = rawget(getters, k)
            if g ~= nil then return g(o) end
            return nil
        end
    end)";

struct Fixture {
    zq::lua::LuaState s;
    Counter counter;
    Fixture() {
        zq::lua::ClassBuilder<Counter>(s, "Counter")
            .staticFunction<&Counter::twice>("Twice")
            .method<&Counter::add>("Add")
            .method("AddLambda", [](Counter& c, double a, double b) { return c.add(a, b); })
            .method<+kAdd>("AddNamespaceLambda")
            .method<&Counter::add>("AddDefault", zq::lua::defaults(1.0))
            .method("AddHeld", [scale = 1.0](Counter& c, double a, double b) { return c.add(a * scale, b); })
            .property<&Counter::value>("Value");
        lua_State* L = s.L();
        zq::lua::Stack<Counter*>::push(L, &counter);
        lua_setglobal(L, "bound");
        // The bare side: a userdata with a metatable, its methods in __index
        // (a table), and a second one whose __index finds getters by name.
        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, kCounterMeta);
        lua_newtable(L);
        lua_pushcfunction(L, bareAdd);
        lua_setfield(L, -2, "Add");
        lua_pushcfunction(L, bareAddOptional);
        lua_setfield(L, -2, "AddOptional");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bare");
        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, kCounterPropMeta);
        if (luaL_loadbuffer(L, kIndexForm, sizeof kIndexForm - 1, "=bench.index") != 0) lua_error(L);
        lua_call(L, 0, 1);
        lua_newtable(L); // the methods
        lua_pushcfunction(L, bareAdd);
        lua_setfield(L, -2, "Add");
        lua_newtable(L); // the getters
        lua_pushcfunction(L, bareValue);
        lua_setfield(L, -2, "Value");
        lua_call(L, 2, 1);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bareProp");
        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, kCounterCheckedMeta);
        lua_newtable(L);
        lua_pushcfunction(L, bareAddSameChecks);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bareChecked");
        lua_register(L, "bareTwice", bareTwice);
        lua_register(L, "bareTwiceSameChecks", bareTwiceSameChecks);
        s.doString(R"(
            local n = )" +
                   std::to_string(kCalls) + R"(
            function boundStatic() local f, x = Counter.Twice, 0 for i = 1, n do x = x + f(i) end return x end
            function bareStaticSameChecks() local f, x = bareTwiceSameChecks, 0 for i = 1, n do x = x + f(i) end return x end
            function bareStatic() local f, x = bareTwice, 0 for i = 1, n do x = x + f(i) end return x end
            function boundMethod() local o = bound for i = 1, n do o:Add(i, 1) end end
            function bareMethod() local o = bare for i = 1, n do o:Add(i, 1) end end
            function boundMethodLambda() local o = bound for i = 1, n do o:AddLambda(i, 1) end end
            function boundMethodNamespaceLambda() local o = bound for i = 1, n do o:AddNamespaceLambda(i, 1) end end
            function boundMethodDefault() local o = bound for i = 1, n do o:AddDefault(i) end end
            function bareMethodSameChecks() local o = bareChecked for i = 1, n do o:Add(i, 1) end end
            function bareMethodDefault() local o = bare for i = 1, n do o:AddOptional(i) end end
            function boundMethodHeld() local o = bound for i = 1, n do o:AddHeld(i, 1) end end
            function boundProperty() local o, x = bound, 0 for i = 1, n do x = x + o.Value end return x end
            function bareProperty() local o, x = bareProp, 0 for i = 1, n do x = x + o.Value end return x end
        )");
    }
    void run(const char* fn) {
        lua_getglobal(s.L(), fn);
        lua_call(s.L(), 0, 0);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Bound and bare side by side; the figures are per call.
void pair(benchmark::State& state, const char* bound, const char* bare) {
    Fixture& f = fixture();
    zq::bench::runPaired(
        state, 1, [&] { f.run(bound); }, [&] { f.run(bare); });
    for (const char* c : {"ns", "base_ns"}) state.counters[c] = state.counters[c] / kCalls;
}

// Goals: every bound function and method 1.2 of its bare twin, a property 1.3.
void pairWithGoal(benchmark::State& state, double goal, const char* bound, const char* bare) {
    zq::bench::goalAtMost(state, goal);
    pair(state, bound, bare);
}
void BM_Static(benchmark::State& s) { pairWithGoal(s, 1.2, "boundStatic", "bareStatic"); }
void BM_StaticSameChecks(benchmark::State& s) { pairWithGoal(s, 1.2, "boundStatic", "bareStaticSameChecks"); }
void BM_Method(benchmark::State& s) { pairWithGoal(s, 1.2, "boundMethod", "bareMethod"); }
void BM_MethodSameChecks(benchmark::State& s) { pairWithGoal(s, 1.2, "boundMethod", "bareMethodSameChecks"); }
void BM_MethodLambda(benchmark::State& s) { pairWithGoal(s, 1.2, "boundMethodLambda", "bareMethod"); }
void BM_MethodNamespaceLambda(benchmark::State& s) {
    pairWithGoal(s, 1.2, "boundMethodNamespaceLambda", "bareMethod");
}
void BM_MethodDefault(benchmark::State& s) { pairWithGoal(s, 1.2, "boundMethodDefault", "bareMethodDefault"); }
void BM_MethodHeld(benchmark::State& s) { pairWithGoal(s, 1.2, "boundMethodHeld", "bareMethod"); }
void BM_Property(benchmark::State& s) { pairWithGoal(s, 1.3, "boundProperty", "bareProperty"); }
BENCHMARK(BM_Static);
BENCHMARK(BM_StaticSameChecks);
BENCHMARK(BM_Method);
BENCHMARK(BM_MethodSameChecks);
BENCHMARK(BM_MethodLambda);
BENCHMARK(BM_MethodNamespaceLambda);
BENCHMARK(BM_MethodDefault);
BENCHMARK(BM_MethodHeld);
BENCHMARK(BM_Property);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
