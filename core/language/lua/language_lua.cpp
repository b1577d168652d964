/*
 * Exposes the static functions of ZqLanguage to Lua as one class table, with small lambdas that
 * fix the argument types and fill in optional arguments. The lambdas keep no state: scripts and
 * C++ code share the same loaded tables and langCode. A script therefore sees texts only after
 * Init has run on either side.
 */
#include "core/language/lua/language_lua.h"

#include "core/language/zq_language.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void registerLanguageLua(lua::LuaState& state) {
    using lua::defaults;
    lua::ClassBuilder<ZqLanguage>(state, "ZqLanguage")
        .staticField<&ZqLanguage::langCode>("langCode")
        .staticFunction(
            "Init", [](std::optional<std::string> code) { ZqLanguage::Init(code.value_or("")); },
            defaults(std::optional<std::string>()))
        .staticFunction(
            "GetLang",
            [](std::string_view key, std::int32_t id, bool ignore) {
                // The result stays optional on its way to Lua, so a missing id arrives as nil
                // while a missing section arrives as an empty string.
                return ZqLanguage::GetLang(key, id, ignore);
            },
            defaults(false))
        .staticFunction(
            "GetLangCustom",
            [](std::string_view key, bool upper) { return ZqLanguage::GetLangCustom(key, upper); },
            defaults(false))
        .staticFunction(
            "GetLangCustomWithSpace",
            [](std::string_view key, std::int32_t n) { return ZqLanguage::GetLangCustomWithSpace(key, n); },
            defaults(std::int32_t(0)))
        .staticFunction("GetServerWaitTime",
                        [](std::int32_t min) { return ZqLanguage::GetServerWaitTime(min); })
        .staticFunction(
            "SetLangCustom",
            [](std::string_view key, std::string_view value) { ZqLanguage::SetLangCustom(key, value); })
        .staticFunction("Destroy", [] { ZqLanguage::Destroy(); });
}

} // namespace zq
