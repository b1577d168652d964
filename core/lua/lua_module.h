#pragma once
#include <array>
#include <span>
#include <string_view>

namespace zq {

namespace lua {
class LuaState;
}

// One binding module as an executable lists it: a library's Lua face, named
// for diagnostics and for the rows that require it, and the function that
// registers it on a new state.
struct LuaModule {
    static constexpr std::size_t kMaxRequired = 6;
    std::string_view name;
    void (*registerFn)(lua::LuaState& state) = nullptr;
    // The rows that must come earlier in the table: those whose classes this
    // face takes, returns or derives from. Unused entries stay empty.
    std::array<std::string_view, kMaxRequired> required{};
};

// Refuses a table (lua::LuaError) with a row without a registration
// function, two rows of one name, or a row whose required row is missing
// or comes later, naming both rows.
void checkLuaModules(std::span<const LuaModule> modules);

// Checks the table, then registers its rows on the state in order; while a
// row registers, the state records what is bound under the row's name, so
// that a name bound twice names both rows.
void registerLuaModules(lua::LuaState& state, std::span<const LuaModule> modules);

} // namespace zq
