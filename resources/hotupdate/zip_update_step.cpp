/*
 * Holds the two steps' constants in static objects, so the returned references stay valid. The
 * bands join up: Lua ends at 0.6, where Config's download starts.
 */
#include "resources/hotupdate/zip_update_step.h"

namespace zq {

const ZipUpdateStep& ZipUpdateStep::Lua() {
    static constexpr ZipUpdateStep s{"Lua.hash", "Lua.zip", "Lua", "GC:Lua Update", 0.3f, 0.2f, 0.5f,
                                     10.0f,      0.6f,      "60%"};
    return s;
}

const ZipUpdateStep& ZipUpdateStep::Config() {
    static constexpr ZipUpdateStep s{
        "Config.hash", "Config.zip", "Config", "GC:Config Update", 0.6f, 0.3f, 0.9f, 10.0f, 1.0f, "100%"};
    return s;
}

} // namespace zq
