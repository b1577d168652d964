#pragma once
#include <string_view>

namespace zq {

namespace lua {
class LuaState;
}

// One binding module as an executable lists it: a library's Lua face, named
// for diagnostics, and the function that registers it on a new state.
struct LuaModule {
    std::string_view name;
    void (*registerFn)(lua::LuaState& state) = nullptr;
};

} // namespace zq
