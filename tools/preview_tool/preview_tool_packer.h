#pragma once
#include <string>
#include <vector>

namespace zq::tools {

// What the desktop preview tool serves for one content version: the folder
// packed into "catalog_<version>.json" with its hash "catalog_<version>.hash"
// and its bundles under "<version>/", the catalog's bundles named relative
// to it so that the client fetches them from wherever it found the catalog.
// Every Lua script under the folder's "Lua/" becomes a text entry of its
// path without ".lua", scrambled with the script key as delivered scripts
// are, and "Lua/AllLuaFileNames" lists their keys (or is the folder's own
// "Lua/AllLuaFileNames.txt" when it has one). Every other top folder is
// a bundle with its name as label (the download groups "A1", "A2", "B", "C").
struct PreviewPack {
    std::string version;
    std::vector<std::string> luaKeys;
    std::vector<std::string> bundles;
    std::string catalogHash;
};

class PreviewToolPacker {
public:
    // Throws std::runtime_error naming the file at fault.
    static PreviewPack pack(const std::string& sourceFolder, const std::string& version,
                            const std::string& outFolder);
    // Every sub-folder of contentFolder is a version, packed in name order.
    static std::vector<PreviewPack> packAll(const std::string& contentFolder, const std::string& outFolder);
};

} // namespace zq::tools
