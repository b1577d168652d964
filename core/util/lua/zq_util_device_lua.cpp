/*
 * Publishes ZqUtil's device, platform, network and channel queries to Lua as static functions.
 * GetDeviceInfo is the one row that takes a table from the script and fills it in place of
 * returning a value, so a key already in that table stays unless a fact has the same name.
 */
#include "core/util/lua/zq_util_families.h"

#include "platform/lua/lua_class.h"

#include <lua.hpp>

namespace zq {

namespace {

// Sets each fact as a key of the scripts' table.
void fillDeviceInfo(lua::TableArg table) {
    lua_State* L = table.L;
    for (const auto& [key, value] : ZqUtil::GetDeviceInfo()) {
        // A fact holds either a string or a 32-bit integer. Text is pushed with its length, so
        // zero bytes inside it survive; an integer goes over as a Lua number.
        if (const auto* text = std::get_if<std::string>(&value))
            lua_pushlstring(L, text->data(), text->size());
        else lua_pushnumber(L, static_cast<lua_Number>(std::get<std::int32_t>(value)));
        // lua_setfield pops the value, which leaves the stack level after each fact. The table's
        // index is used while that value lies on top, so it must not be relative to the top.
        lua_setfield(L, table.index, key.c_str());
    }
}

} // namespace

void bindZqUtilDevice(lua::LuaState&, ZqUtilBuilder& b) {
    using U = ZqUtil;
    b.staticFunction<&U::GetPlatformType>("GetPlatformType")
        .staticFunction<&U::PlatformIsMac>("PlatformIsMac")
        .staticFunction<&U::IsUWATest>("IsUWATest")
        .staticFunction<&U::IsDevelopBuild>("IsDevelopBuild")
        .staticFunction<&U::IsDomesticVersion>("IsDomesticVersion")
        .staticFunction<&U::IsDomesticHardcoreChannelVersion>("IsDomesticHardcoreChannelVersion")
        .staticFunction<&U::IsDomesticJointChannelVersion>("IsDomesticJointChannelVersion")
        .staticFunction<&U::IsDomesticTessaneSubjectVersion>("IsDomesticTessaneSubjectVersion")
        .staticFunction<&U::HasNetwork>("HasNetwork")
        .staticFunction<&U::GetNetWorkConnectType>("GetNetWorkConnectType")
        .staticFunction("GetDeviceInfo", [](lua::TableArg table) { fillDeviceInfo(table); })
        .staticFunction<&U::GetAndroidSDKVersion>("GetAndroidSDKVersion")
        .staticFunction<&U::IsSupportASTC>("IsSupportASTC")
        .staticFunction<&U::GetFrameState>("GetFrameState")
        .staticFunction<&U::GetAndroidOrIOSKeyboardHeight>("GetAndroidOrIOSKeyboardHeight")
        .staticFunction("OpenWebUrl", [](const std::string& url) { U::OpenWebUrl(url); })
        .staticFunction<&U::QuitApplication>("QuitApplication")
        .staticFunction<&U::KillApplication>("KillApplication");
}

} // namespace zq
