#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The channel entry of the server configuration, chosen by client id, else "default".
struct ChannelEntry {
    const nlohmann::json* json = nullptr;
    bool isStop = false;
    bool showDownloadNotice = false;
    bool lbPreDownload = false;
    // The channel's login server for this version (or its "default"), when it names one.
    std::optional<std::string> serverAddress;
};

// The platform entry "android" with its chosen version entry.
struct PlatformEntry {
    std::string appVersion;
    std::string minAppVersion;
    std::string updateNotice;
    // The fallback (first element) and the chosen channel's URL, before any policy.
    std::optional<std::string> updateUrl;
    const nlohmann::json* versionEntry = nullptr;
    std::int32_t updateMode = 1;
    std::string resVersion;
    std::vector<std::string> addressableUrls;
};

// Readers of the CDN entry file and the server configuration. Each throws
// UpdateFileError naming the missing or malformed key; the caller turns it
// into one log line and the network-failure event.
class ServerConfig {
public:
    // The server configuration's file name for the version, else "default".
    static std::string EntryFileNameFor(const nlohmann::json& entryFile, std::string_view appVersion);

    // Top-level "server_address".
    static std::string DefaultServerAddress(const nlohmann::json& config);
    // The "android" entry; null when absent (the chain stops as in maintenance).
    static const nlohmann::json* Platform(const nlohmann::json& config);
    static ChannelEntry Channel(const nlohmann::json& config, std::string_view clientId,
                                std::string_view appVersion);
    static PlatformEntry ReadPlatform(const nlohmann::json& platform, std::string_view appVersion,
                                      std::string_view channelId, std::string_view clientId);
    // The update page walk: the first element is the fallback; the first
    // object whose channel_id matches ends the walk and gives its URL for the
    // client id when it has one.
    static std::optional<std::string> UpdateUrlFrom(const nlohmann::json& forceUpdateUrlNew,
                                                    std::string_view channelId, std::string_view clientId);
};

} // namespace zq
