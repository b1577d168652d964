/*
 * Wraps static calls on one Java helper class and turns their results into C++ values. The calls
 * share the single handle that helper() keeps. The last four methods run inside guarded, which
 * logs an exception and returns an empty value; the others have no such net, so their callers must
 * expect a throw.
 */
#include "sdk/android_plugin.h"

#include "platform/android/java_world.h"
#include "platform/base/log.h"

namespace zq {

namespace {
const AndroidJavaClass& helper() {
    // Built on the first call; if the constructor throws, the next call tries again.
    static const AndroidJavaClass c("com.ombrel.yolt.AndroidHelper");
    return c;
}

template <class F>
auto guarded(const char* what, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        EngineLog::instance().error(std::string("AndroidPlugin.") + what + ": " + e.what());
    }
    // Reached only after a caught exception: the result type's empty value, so 0 for GetSDKVersion
    // and nullopt for GetAssetBytes.
    return {};
}
std::string textOf(const Value& v) {
    const std::string* s = v.asText();
    return s ? *s : std::string();
}
} // namespace

// Makes the class handle now rather than in the first real call.
void AndroidPlugin::Init() { (void)helper(); }

bool AndroidPlugin::IsAssetExist(const std::string& path) {
    return helper().CallStatic("isAssetExists", path).asFlag();
}

std::string AndroidPlugin::GetAssetString(const std::string& path) {
    return textOf(helper().CallStatic("getAssetString", path));
}

std::int32_t AndroidPlugin::GetVersionCode() {
    return static_cast<std::int32_t>(helper().CallStatic("getVersionCode").asInteger());
}

std::string AndroidPlugin::GetObbFile() { return textOf(helper().CallStatic("getObbFile")); }

std::string AndroidPlugin::GetExternalFileDir() { return textOf(helper().CallStatic("getExternalFileDir")); }

AndroidJavaObject AndroidPlugin::BuildHashMap(const std::string& key, const std::string& value) {
    return AndroidJavaObject::from(helper().CallStatic("buildHashMap", key, value));
}

bool AndroidPlugin::GetNotificationStatus() { return helper().CallStatic("getNotificationStatus").asFlag(); }

void AndroidPlugin::OpenNotificationSettings() { helper().CallStatic("openNotificationSettings"); }

std::optional<std::vector<std::uint8_t>> AndroidPlugin::GetAssetBytes(const std::string& path) {
    return guarded("GetAssetBytes", [&]() -> std::optional<std::vector<std::uint8_t>> {
        Value v = helper().CallStatic("getAssetBytes", path);
        if (auto bytes = v.unbox<JavaBytes>()) return *bytes;
        // Same result as after a caught exception, but without a log line.
        return std::nullopt;
    });
}

std::string AndroidPlugin::GetMacAddress() {
    return guarded("GetMacAddress", [&]() -> std::string {
        Value v = helper().CallStatic("getLocalMacAddress");
        const std::string* s = v.asText();
        return s ? *s : std::string();
    });
}

std::int32_t AndroidPlugin::GetSDKVersion() {
    return guarded("GetSDKVersion", [&]() -> std::int32_t {
        return static_cast<std::int32_t>(helper().CallStatic("getSdkVersion").asInteger());
    });
}

void AndroidPlugin::KillApplication() {
    // Returns a dummy int because guarded's "return {}" would not compile for a void result.
    guarded("KillApplication", [&]() -> int {
        helper().CallStatic("killApplication");
        return 0;
    });
}

} // namespace zq
