#include "platform/base/random.h"
#include "platform/lua/lua_state.h"

#include <lua.hpp>

#include <cmath>
#include <new>

namespace {

zq::Random& rng(lua_State* L) { return *static_cast<zq::Random*>(lua_touserdata(L, lua_upvalueindex(1))); }

int seed(lua_State* L) {
    lua_Number n = std::trunc(luaL_checknumber(L, 1));
    // Converting a number outside the 64-bit range (or NaN) is undefined.
    luaL_argcheck(L, n >= -9.2e18 && n <= 9.2e18, 1, "seed out of range");
    rng(L).reseed(static_cast<std::uint32_t>(static_cast<std::int64_t>(n)));
    return 0;
}

// An integer in [m, n]: the same draw as Random::range(m, n + 1), also when
// n + 1 does not fit an int.
lua_Number inclusive(zq::Random& r, int m, int n) {
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(n) - m + 1);
    return static_cast<lua_Number>(
        m + static_cast<std::int64_t>((static_cast<std::uint64_t>(r.next()) * span) >> 32));
}

// The same contract as math.random: [0,1), [1,m] or [m,n].
int random(lua_State* L) {
    zq::Random& r = rng(L);
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, r.value());
        return 1;
    case 1: {
        int m = luaL_checkint(L, 1);
        luaL_argcheck(L, m >= 1, 1, "interval is empty");
        lua_pushnumber(L, inclusive(r, 1, m));
        return 1;
    }
    default: {
        int m = luaL_checkint(L, 1);
        int n = luaL_checkint(L, 2);
        luaL_argcheck(L, m <= n, 2, "interval is empty");
        lua_pushnumber(L, inclusive(r, m, n));
        return 1;
    }
    }
}

int value(lua_State* L) {
    lua_pushnumber(L, rng(L).value());
    return 1;
}

// Floats in [min, max].
int range(lua_State* L) {
    float a = static_cast<float>(luaL_checknumber(L, 1));
    float b = static_cast<float>(luaL_checknumber(L, 2));
    lua_pushnumber(L, rng(L).range(a, b));
    return 1;
}

int gc(lua_State* L) {
    static_cast<zq::Random*>(lua_touserdata(L, 1))->~Random();
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"seed", seed}, {"random", random}, {"value", value}, {"range", range}, {nullptr, nullptr}};

} // namespace

extern "C" int luaopen_ombrandom(lua_State* L) {
    new (lua_newuserdata(L, sizeof(zq::Random))) zq::Random();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, gc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    luaL_openlib(L, "ombrandom", kFunctions, 1);
    return 1;
}
