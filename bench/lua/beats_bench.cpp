// The per-frame beat as the game grows: n Lua listeners on UpdateBeat, run
// by one zq.beats.update call from C++ (as the looper component does each
// frame), beside a plain Lua loop, called from C++ the same way, that calls
// the same n functions with the same arguments. Paired in one loop; goal
// 1.5 at 10,000 listeners.
#include "bench/common/paired.h"
#include "platform/lua/lua_state.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <string>

namespace {

void BM_UpdateBeatOverPlainLoop(benchmark::State& state) {
    zq::lua::LuaState s;
    s.start();
    s.doString("listeners = " + std::to_string(state.range(0)));
    s.doString(R"(
        -- One object per listener, each with its own update, as windows and units have.
        objects, plain = {}, {}
        for i = 1, listeners do
            local o = {x = 0}
            function o:Update(dt, udt) self.x = self.x + dt end
            objects[i] = o
            UpdateBeat:Add(o.Update, o)
        end
        function plainLoop(dt, udt)
            local list = objects
            for i = 1, #list do
                local o = list[i]
                o.Update(o, dt, udt)
            end
        end
        function total() local t = 0 for i = 1, #objects do t = t + objects[i].x end return t end
    )");
    lua_State* L = s.L();
    // zq.beats.update, as the looper component calls it.
    auto pushUpdate = [L] {
        lua_getglobal(L, "zq");
        lua_getfield(L, -1, "beats");
        lua_getfield(L, -1, "update");
        lua_remove(L, -2);
        lua_remove(L, -2);
    };
    zq::bench::goalAtMost(state, 1.5);
    zq::bench::runPaired(
        state, 1,
        [&] {
            pushUpdate();
            lua_pushnumber(L, 0.016);
            lua_pushnumber(L, 0.016);
            lua_call(L, 2, 0);
        },
        [&] {
            lua_getglobal(L, "plainLoop");
            lua_pushnumber(L, 0.016);
            lua_pushnumber(L, 0.016);
            lua_call(L, 2, 0);
        });
    const double n = static_cast<double>(state.range(0));
    state.counters["ns_per_listener"] = state.counters["ns"] / n;
    state.counters["base_ns_per_listener"] = state.counters["base_ns"] / n;
    auto t = s.doString("return total()");
    if (t.empty() || t[0].asNumber() <= 0) state.SkipWithError("no listener ran");
}
BENCHMARK(BM_UpdateBeatOverPlainLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
