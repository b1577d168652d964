#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The developer's Android helper, reached through the Java bridge. Every call
// catches what the Java side throws and writes one line to the engine log.
class AndroidPlugin {
public:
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
