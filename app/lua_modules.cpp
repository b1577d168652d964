#include "app/lua_modules.h"

#include "app/modules/module_table.h"
#include "app/modules/shared_modules.h"
#include "app/stop_request.h"

namespace zq::app {

std::span<const LuaModule> clientLuaModules() {
    // The shared rows, and one of the client's own: not a binding, it lets a
    // stop request end scripts that do not return.
    static const ModuleTable<LuaModule> table = [] {
        ModuleTable<LuaModule> t(sharedLuaModules());
        t.add({"stop check", &registerStopCheckLua});
        return t;
    }();
    return table.rows();
}

std::span<const content::ContentModule> clientContentModules() { return sharedContentModules(); }

} // namespace zq::app
