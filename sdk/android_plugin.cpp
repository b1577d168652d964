#include "sdk/android_plugin.h"

#include "platform/android/java_world.h"
#include "platform/base/log.h"

namespace zq {

namespace {
const AndroidJavaClass& helper() {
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
    return {};
}
} // namespace

std::optional<std::vector<std::uint8_t>> AndroidPlugin::GetAssetBytes(const std::string& path) {
    return guarded("GetAssetBytes", [&]() -> std::optional<std::vector<std::uint8_t>> {
        Value v = helper().CallStatic("getAssetBytes", path);
        if (auto bytes = v.unbox<JavaBytes>()) return *bytes;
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
    return guarded("GetSDKVersion",
                   [&]() -> std::int32_t { return static_cast<std::int32_t>(helper().CallStatic("getSdkVersion").asInteger()); });
}

void AndroidPlugin::KillApplication() {
    guarded("KillApplication", [&]() -> int {
        helper().CallStatic("killApplication");
        return 0;
    });
}

} // namespace zq
