/*
 * Gives the scripts two tables of static functions, one for device and application queries and one
 * for performance marks. A script call goes through a small lambda straight to the C++ function of
 * the same name, and a returned value goes back to the script. No state is kept here, and the
 * lambdas catch nothing, so an exception from the C++ side passes into the binding layer.
 */
#include "platform/lua/lua_bind.h"
#include "sdk/android_plugin.h"
#include "sdk/cube_agent.h"
#include "sdk/lua/sdk_lua_classes.h"

namespace zq {

void bindAndroidPlugin(lua::LuaState& state) {
    // No constructor is registered: the scripts call these on the table itself, as in
    // AndroidPlugin.GetVersionCode().
    lua::ClassBuilder<AndroidPlugin>(state, "AndroidPlugin")
        .staticFunction("GetMacAddress", [] { return AndroidPlugin::GetMacAddress(); })
        .staticFunction("GetSDKVersion", [] { return AndroidPlugin::GetSDKVersion(); })
        .staticFunction("KillApplication", [] { AndroidPlugin::KillApplication(); })
        .staticFunction("IsAssetExist", [](const std::string& p) { return AndroidPlugin::IsAssetExist(p); })
        .staticFunction("GetAssetString",
                        [](const std::string& p) { return AndroidPlugin::GetAssetString(p); })
        .staticFunction("GetVersionCode", [] { return AndroidPlugin::GetVersionCode(); })
        .staticFunction("GetNotificationStatus", [] { return AndroidPlugin::GetNotificationStatus(); })
        .staticFunction("OpenNotificationSettings", [] { AndroidPlugin::OpenNotificationSettings(); });
}

void bindCubeAgent(lua::LuaState& state) {
    using ZqFw::CubeSDK::CubeAgent;
    // The string given here is the name a script uses, so renaming a CubeAgent method in C++
    // leaves the scripts working as long as the string stays.
    lua::ClassBuilder<CubeAgent>(state, "CubeAgent")
        .staticFunction("MarkLoadlevel", [](const std::string& s) { CubeAgent::MarkLoadlevel(s); })
        .staticFunction("MarkLoadlevelCompleted", [] { CubeAgent::MarkLoadlevelCompleted(); })
        .staticFunction("MarkLevelFin", [] { CubeAgent::MarkLevelFin(); })
        .staticFunction("UpdateNetLatency", [](int v) { CubeAgent::UpdateNetLatency(v); })
        .staticFunction("BeginTag", [](const std::string& s) { CubeAgent::BeginTag(s); })
        .staticFunction("EndTag", [] { CubeAgent::EndTag(); })
        .staticFunction("SetQuality", [](int v) { CubeAgent::SetQuality(v); })
        .staticFunction("SetTargetFrameRate", [](int v) { CubeAgent::SetTargetFrameRate(v); })
        .staticFunction("SetVersionIden", [](const std::string& s) { CubeAgent::SetVersionIden(s); })
        .staticFunction("SetLocale", [](const std::string& s) { CubeAgent::SetLocale(s); });
}

} // namespace zq
