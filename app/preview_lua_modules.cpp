/*
 * Derives the preview's module tables from the client's, so a row added to the client's appears
 * here too. Each table is built on the first call and kept in a function-local static, which keeps
 * the returned span valid after the call.
 */
#include "app/preview_lua_modules.h"

#include "app/lua_modules.h"
#include "app/modules/module_table.h"
#include "devtools/preview/lua/preview_client_lua.h"
#include "devtools/tools/dev_tools_component_readers.h"

namespace zq::app {

std::span<const LuaModule> previewLuaModules() {
    static const ModuleTable<LuaModule> table = [] {
        ModuleTable<LuaModule> t(clientLuaModules());
        t.remove("tcp");
        t.add({"preview", &registerPreviewClientLua, {"controller", "update", "content"}});
        return t;
    }();
    return table.rows();
}

std::span<const content::ContentModule> previewContentModules() {
    static const ModuleTable<content::ContentModule> table = [] {
        ModuleTable<content::ContentModule> t(clientContentModules());
        t.add({"devtools", &registerDevToolsContent});
        return t;
    }();
    return table.rows();
}

} // namespace zq::app
