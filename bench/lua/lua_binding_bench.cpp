// The cost of a bound C++ call from Lua against a bare lua_CFunction doing
// the same work: a static function, an instance method with two arguments
// (bound with its pointer as template argument, and by value) and a property
// read. Each side runs a Lua loop of kCalls calls, paired in
// one benchmark; the figure is the ratio bound / bare, printed at the end.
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

const char kCounterMeta[] = "bench.Counter";
const char kCounterPropMeta[] = "bench.CounterWithProperties";

int bareTwice(lua_State* L) {
    lua_pushnumber(L, Counter::twice(luaL_checknumber(L, 1)));
    return 1;
}
int bareAdd(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterMeta));
    lua_pushnumber(L, c->add(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
    return 1;
}
// The bare property read looks its name up as the bound one must: the
// instance's __index finds the getter by name in a table, then calls it.
using BareGetter = void (*)(lua_State*, Counter&);
void bareValueGetter(lua_State* L, Counter& c) { lua_pushnumber(L, c.value()); }
int bareIndex(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterPropMeta));
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (lua_isnil(L, -1)) return 1;
    reinterpret_cast<BareGetter>(lua_touserdata(L, -1))(L, *c);
    return 1;
}

struct Fixture {
    zq::lua::LuaState s;
    Counter counter;
    Fixture() {
        zq::lua::ClassBuilder<Counter>(s, "Counter")
            .staticFunction<&Counter::twice>("Twice")
            .method<&Counter::add>("Add")
            .method("AddByValue", [](Counter& c, double a, double b) { return c.add(a, b); })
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
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bare");
        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, kCounterPropMeta);
        lua_newtable(L); // the methods
        lua_pushcfunction(L, bareAdd);
        lua_setfield(L, -2, "Add");
        lua_newtable(L); // the getters
        lua_pushlightuserdata(L, reinterpret_cast<void*>(&bareValueGetter));
        lua_setfield(L, -2, "Value");
        lua_pushcclosure(L, bareIndex, 2);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bareProp");
        lua_register(L, "bareTwice", bareTwice);
        s.doString(R"(
            local n = )" +
                   std::to_string(kCalls) + R"(
            function boundStatic() local f, x = Counter.Twice, 0 for i = 1, n do x = x + f(i) end return x end
            function bareStatic() local f, x = bareTwice, 0 for i = 1, n do x = x + f(i) end return x end
            function boundMethod() local o = bound for i = 1, n do o:Add(i, 1) end end
            function bareMethod() local o = bare for i = 1, n do o:Add(i, 1) end end
            function boundMethodByValue() local o = bound for i = 1, n do o:AddByValue(i, 1) end end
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

void BM_Static(benchmark::State& s) { pair(s, "boundStatic", "bareStatic"); }
void BM_Method(benchmark::State& s) { pair(s, "boundMethod", "bareMethod"); }
// The same method bound by value, as bindings with callables of their own are.
void BM_MethodByValue(benchmark::State& s) { pair(s, "boundMethodByValue", "bareMethod"); }
void BM_Property(benchmark::State& s) { pair(s, "boundProperty", "bareProperty"); }
BENCHMARK(BM_Static);
BENCHMARK(BM_Method);
BENCHMARK(BM_MethodByValue);
BENCHMARK(BM_Property);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
