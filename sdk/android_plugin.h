#pragma once
#include "platform/android/java_object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The developer's Android helper "com.ombrel.yolt.AndroidHelper", reached
// through the Java bridge; the class handle is made on first use and kept.
// The four calls the client's services make on their own paths (packaged
// files, hardware address, API level, exit) catch what the Java side throws
// and write one line to the engine log, so that a device without the helper
// degrades to "no file" or "0" instead of stopping those services; the other
// calls let a Java exception reach their caller.
class AndroidPlugin {
public:
    static void Init();
    static bool IsAssetExist(const std::string& path);
    static std::string GetAssetString(const std::string& path);
    static std::int32_t GetVersionCode();
    static std::string GetObbFile();
    static std::string GetExternalFileDir();
    // A Java map holding the one pair.
    static AndroidJavaObject BuildHashMap(const std::string& key, const std::string& value);
    // Whether the application may post notifications, as Java says.
    static bool GetNotificationStatus();
    static void OpenNotificationSettings();

    // The whole packaged-content file at the relative path, as the Java side
    // reads it from the application package; none when there is no such file.
    static std::optional<std::vector<std::uint8_t>> GetAssetBytes(const std::string& path);
    // The device's hardware network address as the helper reports it.
    static std::string GetMacAddress();
    // The device's Android API level; 0 when the helper cannot say.
    static std::int32_t GetSDKVersion();
    // Ends the application's process.
    static void KillApplication();
};

} // namespace zq
