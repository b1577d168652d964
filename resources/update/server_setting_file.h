#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// "ServerSetting.txt" in the update folder, written by the loading screen's
// hidden server switch: line 1 names the server configuration to use, line 2
// "1" (exactly) skips the maintenance stop.
struct ServerSettingFile {
    std::string configFileName;
    bool ignoreMaintenance = false;

    // Lines end at "\r\n", "\n" or "\r"; a final line end starts no line.
    // A file without lines, or whose first line is blank, is treated as absent.
    static std::optional<ServerSettingFile> Parse(std::string_view text);
};

} // namespace zq
