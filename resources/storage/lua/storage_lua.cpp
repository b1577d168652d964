/*
 * Exposes the preference calls of ZqStorageTool to scripts as static functions of the same names,
 * each a thin lambda that forwards to the C++ call. HasKey and the object files are not bound.
 */
#include "resources/storage/lua/storage_lua.h"

#include "platform/lua/lua_bind.h"
#include "resources/storage/zq_storage_tool.h"

namespace zq {

// Default arguments of a C++ function are not part of its type, so the optional ones are repeated
// here through defaults(). Keep them equal to those in ZqStorageTool: no text, 0 and 0.0.
void registerStorageLua(lua::LuaState& state) {
    using lua::defaults;
    lua::ClassBuilder<ZqStorageTool>(state, "ZqStorageTool")
        .staticFunction(
            "GetString",
            [](std::string_view key, std::optional<std::string> dflt) {
                // The view points into dflt, which lives until the lambda returns; the result is a
                // string of its own.
                return ZqStorageTool::GetString(key,
                                                dflt ? std::optional<std::string_view>(*dflt) : std::nullopt);
            },
            defaults(std::optional<std::string>()))
        .staticFunction("SetString",
                        [](std::string_view key, std::string_view v) { ZqStorageTool::SetString(key, v); })
        .staticFunction(
            "GetInt", [](std::string_view key, std::int32_t d) { return ZqStorageTool::GetInt(key, d); },
            defaults(std::int32_t(0)))
        .staticFunction("SetInt", [](std::string_view key, std::int32_t v) { ZqStorageTool::SetInt(key, v); })
        .staticFunction(
            "GetFloat", [](std::string_view key, float d) { return ZqStorageTool::GetFloat(key, d); },
            defaults(0.0f))
        .staticFunction("SetFloat", [](std::string_view key, float v) { ZqStorageTool::SetFloat(key, v); })
        .staticFunction("SaveData", [] { ZqStorageTool::SaveData(); });
}

} // namespace zq
