#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// One unpacked folder waiting as "<folder>.staging" beside its live folder,
// with the hash text that names its version.
struct StagedFolder {
    std::string folder;       // "Lua"
    std::string hashFileName; // "Lua.hash"
    std::string hashText;
};

// Puts staged folders in place together with their hash texts, so that the
// scripts and the tables they read always belong to one version.
//
// The commit first writes a marker naming every folder and its new hash text
// (once the marker is on the disk the staged folders are complete and the
// commit can only go forward), removes the stored hash texts, moves each
// live folder aside and its staged one in, writes the new hash texts, and
// removes the marker. A process killed anywhere in between leaves the marker;
// recover(), run at the next start before anything reads the folders,
// completes the same steps. Without a marker, staged and aside folders are
// leftovers: recover() puts back a live folder a single swap left aside and
// removes the rest.
class ArchiveCommit {
public:
    static constexpr const char* kMarkerFileName = "Update.commit";

    // Called with the name of each step once it is done ("commit marked",
    // "hash texts removed", "<folder> swapped", "<hash file> written"), so
    // that a test can stop a run there.
    using StepHook = std::function<void(std::string_view step)>;

    static std::filesystem::path stagingOf(const std::filesystem::path& root, const std::string& folder);
    static std::filesystem::path asideOf(const std::filesystem::path& root, const std::string& folder);

    // False with the reason when a step failed; the marker then stays for
    // the next start (or the next try) to complete.
    static bool commit(const std::filesystem::path& root, const std::vector<StagedFolder>& folders,
                       std::string& why, const StepHook& step = {});

    struct Recovery {
        std::vector<std::string> completed; // folders an interrupted commit put in place
        std::vector<std::string> removed;   // leftover staged and aside folders
        std::string error;                  // empty unless the marker could not be completed
    };
    static Recovery recover(const std::filesystem::path& root, const StepHook& step = {});

    // Drops a staged folder that will not be committed.
    static void discard(const std::filesystem::path& root, const std::string& folder);

    // Puts back a live folder that a swap without atomic exchange left aside.
    static void restoreAside(const std::filesystem::path& root, const std::string& folder);
};

} // namespace zq
