/*
 * Makes the start calls of the vendor SDKs through their Java classes, each wrapped in Guarded so
 * that an exception is logged and loading goes on. The messaging SDK is the exception: its step
 * makes no Java call and just records it as unavailable.
 */
#include "resources/update/zq_loading_plugins.h"

#include "platform/android/java_world.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/sdk_agent.h"
#include "sdk/sdk_java_names.h"

namespace zq {

using PXSDK::JavaNames::kCrashReportClass;
using PXSDK::JavaNames::kPerfClass;
using PXSDK::JavaNames::kSupportClass;

void ZqLoadingPlugins::start() { Engine::current().scenes().dontDestroyOnLoad(gameObject()); }

// Runs the call before returning, so lambdas may capture locals by reference. Exceptions not
// derived from std::exception still pass through.
void ZqLoadingPlugins::Guarded(std::string_view what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::instance().error("ZqLoadingPlugins: " + std::string(what) + ": " + e.what());
    }
}

void ZqLoadingPlugins::LoadBugly() {
    // The Java class object is created inside the lambda so that a failure to find the class is
    // caught too.
    Guarded("crash reporter",
            [] { AndroidJavaClass(kCrashReportClass).CallStatic("setHandleUncaughtErrors", true); });
}

void ZqLoadingPlugins::LoadAIHelp() {
    const auto& s = ZqUpdateMgrNew::Settings();
    Guarded("customer service", [&] {
        // The arguments are positional and all strings, so the compiler would not notice a swapped
        // pair.
        AndroidJavaClass(kSupportClass).CallStatic("init", s.supportAppKey, s.supportDomain, s.supportAppId);
    });
}

void ZqLoadingPlugins::LoadWeTestAPM() {
    const auto& s = ZqUpdateMgrNew::Settings();
    Guarded("performance agent", [&] { AndroidJavaClass(kPerfClass).CallStatic("init", s.perfAppId); });
}

void ZqLoadingPlugins::LoadFirebase() {
    // The messaging SDK has no stand-in yet: its dependency check reports unavailable.
    EngineLog::instance().error("Could not resolve all Firebase dependencies: Unavailable");
    PXSDK::SDKAgent::IsFirebaseAvailable = false;
}

} // namespace zq
