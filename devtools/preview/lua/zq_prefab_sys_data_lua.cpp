/*
 * Gives the Lua scripts the preview's shared data store, a set of values kept under number codes.
 * Get and Set translate between the store's JSON values and the JSON text that the scripts handle,
 * and AllData gives the whole store as one such text.
 */
#include "devtools/preview/lua/preview_client_lua_classes.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "platform/lua/lua_bind.h"

#include <optional>
#include <string>

namespace zq {

void bindZqPrefabSysData(lua::LuaState& state) {
    using namespace lua;
    using D = ZqPrefabSysData;
    // The values cross as JSON text (the scripts have cjson); nil for a code never written.
    ClassBuilder<D>(state, "ZqPrefabSysData")
        .staticProperty("Instance", [] { return &D::Instance(); })
        .staticProperty("CODE_targetIp", [] { return D::CODE_targetIp; })
        .staticProperty("CODE_targetCatalogVersion", [] { return D::CODE_targetCatalogVersion; })
        .property("AllData", [](D& d) { return d.AllData.dump(); })
        .method("Get",
                [](D& d, std::int32_t code) -> std::optional<std::string> {
                    // A stored JSON null comes back as the text null, which a script can tell from
                    // the nil of a missing code.
                    auto v = d.Get(code);
                    if (!v) return std::nullopt;
                    return v->dump();
                })
        .method("Set", [](D& d, std::int32_t code, const std::string& jsonText) {
            // Any JSON value will do, not just an object, but a string needs its own quotes:
            // "a.example" with them is accepted, without them it is refused. The check comes
            // before Set, so refused text leaves the store as it was.
            auto j = nlohmann::json::parse(jsonText, nullptr, false);
            if (j.is_discarded()) throw LuaArgError("JSON text expected");
            d.Set(code, std::move(j));
        });
}

} // namespace zq
