/*
 * Forwards performance marks from the game to static methods of one Java class, one call per mark.
 * It keeps no state and catches nothing, so an exception from the Java side travels on to the code
 * that made the mark. The names passed to CallStatic must match the Java methods letter for
 * letter.
 */
#include "sdk/cube_agent.h"

#include "platform/android/java_world.h"
#include "sdk/sdk_java_names.h"

namespace zq::ZqFw::CubeSDK {

namespace {
// Built anew at every use, so no reference to the class is held between calls.
AndroidJavaClass perf() { return AndroidJavaClass(PXSDK::JavaNames::kPerfClass); }
} // namespace

void CubeAgent::MarkLoadlevel(const std::string& sceneName) {
    perf().CallStatic("markLoadLevel", sceneName, 0);
}
void CubeAgent::MarkLoadlevelCompleted() { perf().CallStatic("markLoadLevelCompleted"); }
void CubeAgent::MarkLevelFin() { perf().CallStatic("markLevelFin"); }
void CubeAgent::UpdateNetLatency(int latency) { perf().CallStatic("updateNetLatency", latency); }
void CubeAgent::BeginTag(const std::string& tagName) { perf().CallStatic("beginTag", tagName); }
void CubeAgent::EndTag() { perf().CallStatic("endTag"); }
void CubeAgent::SetQuality(int quality) { perf().CallStatic("setQuality", quality); }
void CubeAgent::SetTargetFrameRate(int target) { perf().CallStatic("setTargetFrameRate", target); }
void CubeAgent::SetVersionIden(const std::string& version) { perf().CallStatic("setVersionIden", version); }
void CubeAgent::SetLocale(const std::string& locale) { perf().CallStatic("setLocale", locale); }

} // namespace zq::ZqFw::CubeSDK
