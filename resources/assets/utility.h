#pragma once
#include <string>
#include <vector>

namespace zq {
class GameObject;
}

namespace zq::Core {

// File and naming helpers of the resource tools; nothing in the client calls them.
class Utility {
public:
    Utility() = delete;

    // Full paths of the files under the folder whose names match the pattern
    // ("*" and "?"), see GetAllFiles.
    static std::vector<std::string> GetAllFilePaths(const std::string& path, const std::string& pattern);
    // Appends the matching files of the folder, in name order, then those of
    // each sub-folder in name order, depth first. Links, to files or folders,
    // are not followed; a folder that cannot be read adds nothing.
    static void GetAllFiles(const std::string& folder, std::vector<std::string>& files,
                            const std::string& pattern);
    // "/" + each name from the root down: "/a/b" for the child b of the root a.
    static std::string GetGameObjectPath(const GameObject& obj);
    // A short random identifier in lower-case hexadecimal: the product of a
    // new GUID's bytes (each plus one, 64-bit, wrapping) less the local
    // time's ticks.
    static std::string GetShortGuid();
};

} // namespace zq::Core
