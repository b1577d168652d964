#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zq::app {

struct ClientOptions {
    long long frames = -1; // stop after this many frames; -1: no limit
    double seconds = -1;   // stop after this much time; -1: no limit
    double fixedStep = 0;  // > 0: run frames of this length back to back (no real-time pacing)
    // Not empty: stop after the frame in which a log line holding this text was
    // written (runs that wait for something to happen, however long it takes).
    std::string until;
    int targetFrameRate = 30;
    double statusEvery = 5;    // seconds of real time between status lines; 0: none
    std::string persistentDir; // the device's persistent storage
    std::string packageDir;    // the application package's content
    // Where the native battle core (libBattleCore.so) is looked for first;
    // empty: <executable folder>/../modules.
    std::string modulesDir;
    // The device the engine reports ("Android", "IPhonePlayer" or "Linux"):
    // the stand-in Java side answers for Android, so the SDK bridge speaks there.
    std::string platform = "Android";
    // What the console shows: every line ("full"), or the brief selection of
    // shownOnBriefConsole ("brief"). The log file, when named, gets every line.
    std::string console = "full";
    std::string logFile;
    bool help = false;
};

// The ranges the numeric options accept.
inline constexpr double kMaxFixedStep = 1e9;
inline constexpr int kMaxFrameRate = 1000;

// Parses the command line; on a bad argument returns nothing and sets error
// to one line naming the option and the value.
std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error);
std::string clientUsage();
// The package and persistent folders as absolute paths from the working
// directory: a start from another directory, and "file://" addresses made
// of them, find the same folders.
void makeStoragePathsAbsolute(ClientOptions& options);
// $XDG_DATA_HOME/zq_client, else ~/.local/share/zq_client, else ./zq_client_data.
std::string defaultPersistentDir();

} // namespace zq::app
