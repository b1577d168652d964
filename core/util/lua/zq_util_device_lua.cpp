#include "core/util/lua/zq_util_families.h"

#include "platform/lua/lua_delegate.h"

#include <lua.hpp>

namespace zq {

namespace {

// Sets each fact as a key of the scripts' table. The reference to the table
// is the argument's own and goes with it when the call ends.
void fillDeviceInfo(const Value& table) {
    auto ref = std::dynamic_pointer_cast<lua::LuaValueRef>(table.asLua());
    if (!ref) throw lua::LuaArgError("GetDeviceInfo needs a table");
    lua_State* L = ref->push();
    if (!L) throw lua::LuaArgError("the table's state is closed");
    struct Pop {
        lua_State* L;
        int top;
        ~Pop() { lua_settop(L, top); }
    } pop{L, lua_gettop(L) - 1};
    const int t = lua_gettop(L);
    if (!lua_istable(L, t)) throw lua::LuaArgError("GetDeviceInfo needs a table");
    for (const auto& [key, value] : ZqUtil::GetDeviceInfo()) {
        if (const auto* text = std::get_if<std::string>(&value))
            lua_pushlstring(L, text->data(), text->size());
        else lua_pushnumber(L, static_cast<lua_Number>(std::get<std::int32_t>(value)));
        lua_setfield(L, t, key.c_str());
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
        .staticFunction("GetDeviceInfo", [](Value table) { fillDeviceInfo(table); })
        .staticFunction<&U::GetAndroidSDKVersion>("GetAndroidSDKVersion")
        .staticFunction<&U::IsSupportASTC>("IsSupportASTC")
        .staticFunction<&U::GetFrameState>("GetFrameState")
        .staticFunction<&U::GetAndroidOrIOSKeyboardHeight>("GetAndroidOrIOSKeyboardHeight")
        .staticFunction("OpenWebUrl", [](const std::string& url) { U::OpenWebUrl(url); })
        .staticFunction<&U::QuitApplication>("QuitApplication")
        .staticFunction<&U::KillApplication>("KillApplication");
}

} // namespace zq
