#pragma once
#include <string>

namespace zq::ZqFw::CubeSDK {

// Forwarders to the performance-monitoring SDK, for the scripts. A Java
// exception (the SDK missing from the build) reaches the caller.
class CubeAgent {
public:
    // The start of loading the named scene, always with quality 0.
    static void MarkLoadlevel(const std::string& sceneName);
    static void MarkLoadlevelCompleted();
    static void MarkLevelFin();
    static void UpdateNetLatency(int latency);
    static void BeginTag(const std::string& tagName);
    static void EndTag();
    static void SetQuality(int quality);
    static void SetTargetFrameRate(int target);
    static void SetVersionIden(const std::string& version);
    static void SetLocale(const std::string& locale);
};

} // namespace zq::ZqFw::CubeSDK
