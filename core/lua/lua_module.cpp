/*
 * Checks a table of binding modules, then registers its rows on a Lua state in table order. The
 * whole table is checked before the first row runs, so a refused table binds nothing. A row may
 * require only rows above it, which also rules out circular requirements.
 */
#include "core/lua/lua_module.h"

#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"

#include <string>

namespace zq {

void checkLuaModules(std::span<const LuaModule> modules) {
    // Gives the index of the first row with that name, or the table's size when there is none.
    auto position = [&](std::string_view name) -> std::size_t {
        for (std::size_t i = 0; i < modules.size(); ++i)
            if (modules[i].name == name) return i;
        return modules.size();
    };
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const LuaModule& m = modules[i];
        const std::string name(m.name);
        if (!m.registerFn) throw lua::LuaError("the Lua module " + name + " has no registration function");
        // A second row of a name finds the first one instead of itself: in A, B, A the check at
        // index 2 gets 0.
        if (position(m.name) != i)
            throw lua::LuaError("the Lua module table lists the row '" + name + "' twice");
        for (std::string_view need : m.required) {
            if (need.empty()) continue;
            const std::size_t at = position(need);
            if (at == modules.size())
                throw lua::LuaError("the Lua module '" + name + "' requires the row '" + std::string(need) +
                                    "', which the table does not list");
            if (at == i) throw lua::LuaError("the Lua module '" + name + "' requires itself");
            // If row 0 requires row 1, at is 1 and i is 0, so the table is refused.
            if (at > i)
                throw lua::LuaError("the Lua module '" + name + "' requires the row '" + std::string(need) +
                                    "', which the table lists after it");
        }
    }
}

void registerLuaModules(lua::LuaState& state, std::span<const LuaModule> modules) {
    checkLuaModules(modules);
    // The destructor clears the row name even when a registration function throws, so later
    // bindings are not put down to that row.
    struct RowReset {
        lua::LuaState& state;
        ~RowReset() { state.setBindingRow({}); }
    } reset{state};
    for (const LuaModule& m : modules) {
        state.setBindingRow(std::string(m.name));
        m.registerFn(state);
    }
}

} // namespace zq
