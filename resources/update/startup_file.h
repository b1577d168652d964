#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The packaged start-up file ("IniDomestic.txt"): one JSON object whose values
// are read through their text form. Integer keys absent from the file read as
// 0; the texts the chain cannot go without (appVersion, channelId) are required,
// and the addresses are checked by the stage that uses them.
struct StartupFile {
    nlohmann::json document;
    std::string appVersion;
    std::optional<std::string> catalogHash;
    std::int32_t extractBundle = 0;
    std::optional<std::string> greenModeUpdateAddress;
    std::int32_t greenMode = 0;
    std::optional<std::int32_t> logConsole;
    std::optional<std::int32_t> logFile;
    std::optional<std::int32_t> platformType;
    std::string channelId;
    std::optional<std::string> cdnAddress;
    std::optional<std::string> enterConfig;

    // Throws UpdateFileError (not an object, a required key missing, an
    // integer key that is not a decimal 32-bit integer).
    static StartupFile Parse(std::string_view text);
    // Only the catalog hash of the persistent copy is read; nullopt when absent.
    static std::optional<std::string> CatalogHashOf(std::string_view text);
};

} // namespace zq
