#pragma once
#include "app/client_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {
struct PreviewSettings;
}

namespace zq::app {

// The preview client's command line: the client's options and its own.
struct PreviewOptions {
    ClientOptions client;
    // "prefab_sys" (the preview) or "battle_edit" (the battle editor start-up).
    std::string scene = "prefab_sys";
    // Override the package's preview settings when given.
    std::optional<std::string> toolHost;
    std::optional<std::int32_t> toolPort;
    std::optional<std::string> listenAddress;
    std::optional<std::int32_t> listenPort;
    std::optional<std::string> pairingToken;
    // Where the transport's bound port is written once it listens (for the
    // run command and tests that let it take any free port).
    std::string listenPortFile;
    // In a developers' test scene: buttons pressed by label once the first
    // GUI pass is drawn, and a file of scripted input (DevInputScript).
    std::vector<std::string> presses;
    std::string inputFile;
};

// Parses the command line (the client's options and the preview's); on a bad
// argument returns nothing and sets error to one line naming the option and
// the value. The package and persistent folders default to the preview's.
std::optional<PreviewOptions> parsePreviewOptions(const std::vector<std::string>& args, std::string& error);
std::string previewUsage();
// The package's settings with the command line's overrides.
void applyPreviewOptions(const PreviewOptions& options, PreviewSettings& settings);
// $XDG_DATA_HOME/zq_preview, else ~/.local/share/zq_preview, else ./zq_preview_data.
std::string defaultPreviewPersistentDir();

} // namespace zq::app
