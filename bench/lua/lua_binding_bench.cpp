// The cost of a bound C++ call from Lua against a bare lua_CFunction doing
// the same work: a static function, an instance method with two arguments
// and a property read. Each benchmark runs a Lua loop of kCalls calls; the
// figure is the ratio bound / bare, printed at the end.
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

int bareTwice(lua_State* L) {
    lua_pushnumber(L, Counter::twice(luaL_checknumber(L, 1)));
    return 1;
}
int bareAdd(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterMeta));
    lua_pushnumber(L, c->add(luaL_checknumber(L, 2), luaL_checknumber(L, 3)));
    return 1;
}
int bareValue(lua_State* L) {
    auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, kCounterMeta));
    lua_pushnumber(L, c->value());
    return 1;
}

struct Fixture {
    zq::lua::LuaState s;
    Counter counter;
    Fixture() {
        zq::lua::ClassBuilder<Counter>(s, "Counter")
            .staticFunction("Twice", &Counter::twice)
            .method("Add", &Counter::add)
            .property("Value", &Counter::value);
        lua_State* L = s.L();
        zq::lua::Stack<Counter*>::push(L, &counter);
        lua_setglobal(L, "bound");
        // The bare side: a userdata with a metatable, its methods in __index.
        *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
        luaL_newmetatable(L, kCounterMeta);
        lua_newtable(L);
        lua_pushcfunction(L, bareAdd);
        lua_setfield(L, -2, "Add");
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "bare");
        lua_register(L, "bareTwice", bareTwice);
        lua_register(L, "bareValue", bareValue);
        s.doString(R"(
            local n = )" + std::to_string(kCalls) + R"(
            function boundStatic() local f, x = Counter.Twice, 0 for i = 1, n do x = x + f(i) end return x end
            function bareStatic() local f, x = bareTwice, 0 for i = 1, n do x = x + f(i) end return x end
            function boundMethod() local o = bound for i = 1, n do o:Add(i, 1) end end
            function bareMethod() local o = bare for i = 1, n do o:Add(i, 1) end end
            function boundProperty() local o, x = bound, 0 for i = 1, n do x = x + o.Value end return x end
            function bareProperty() local o, f, x = bare, bareValue, 0 for i = 1, n do x = x + f(o) end return x end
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

void run(benchmark::State& state, const char* fn) {
    Fixture& f = fixture();
    for (auto _ : state) f.run(fn);
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_StaticBound(benchmark::State& s) { run(s, "boundStatic"); }
void BM_StaticBare(benchmark::State& s) { run(s, "bareStatic"); }
void BM_MethodBound(benchmark::State& s) { run(s, "boundMethod"); }
void BM_MethodBare(benchmark::State& s) { run(s, "bareMethod"); }
void BM_PropertyBound(benchmark::State& s) { run(s, "boundProperty"); }
void BM_PropertyBare(benchmark::State& s) { run(s, "bareProperty"); }
BENCHMARK(BM_StaticBound);
BENCHMARK(BM_StaticBare);
BENCHMARK(BM_MethodBound);
BENCHMARK(BM_MethodBare);
BENCHMARK(BM_PropertyBound);
BENCHMARK(BM_PropertyBare);

// Keeps the per-call times so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration) perCall[r.benchmark_name()] = r.GetAdjustedRealTime() / kCalls;
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        for (const char* what : {"Static", "Method", "Property"}) {
            auto b = perCall.find(std::string("BM_") + what + "Bound");
            auto r = perCall.find(std::string("BM_") + what + "Bare");
            if (b == perCall.end() || r == perCall.end() || r->second <= 0) continue;
            std::printf("%-8s bound %.1f ns/call, bare %.1f ns/call, ratio %.2f\n", what, b->second, r->second,
                        b->second / r->second);
        }
    }
    std::map<std::string, double> perCall;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
