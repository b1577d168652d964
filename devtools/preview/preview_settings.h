#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// Settings of the preview client, read from "Settings/preview_settings.json"
// in the packaged content (the command line may override them); absent keys
// keep these defaults. The pairing token is never logged.
struct PreviewSettings {
    // The secret the desktop tool puts in every command. Without one of at
    // least kMinTokenLength characters the command transport stays closed.
    std::string pairingToken;
    // Where the transport receives the tool's commands (numeric IPv4; port 0: any free one).
    std::string listenAddress = "127.0.0.1";
    std::int32_t listenPort = 4444;
    // The tool's content server, when the loading screen's address field
    // holds no host name or IP literal.
    std::string toolHost = "127.0.0.1";
    std::int32_t toolPort = 59477;
    // Seconds of real time one client-id request may go unanswered before the
    // built-in ids are taken.
    double idTimeoutSeconds = 10;
    // The built-in ids (publisher-assigned), until the platform SDK answers.
    std::string clientId = "preview";
    std::int32_t clientIdInt = 27160;

    static constexpr std::size_t kMinTokenLength = 16;
    bool transportAllowed() const { return pairingToken.size() >= kMinTokenLength; }

    // Throws std::invalid_argument for text that is not a JSON object or has
    // a value of the wrong kind.
    static PreviewSettings FromJson(std::string_view text);
    // The package's file; the defaults (and one error line) when it is there but unreadable.
    static PreviewSettings LoadFromPackage();

    // The settings the preview client runs with (the package's until set).
    static const PreviewSettings& Current();
    static void SetCurrent(PreviewSettings settings);
};

} // namespace zq
