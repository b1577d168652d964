#pragma once
#include "platform/engine/asset.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zq::tools {

// What the packer is told beside the folder; each set value wins over the
// folder's pack.json.
struct PackOptions {
    std::string id;
    std::string version;
    std::string remoteLoadPath;
    std::string remoteCatalog;
    // Bundles (by folder name) fetched from the remote load path.
    std::vector<std::string> remoteBundles;
};

struct PackedEntry {
    std::string address;
    std::string kind;
    std::string bundle;
};

struct PackResult {
    std::vector<PackedEntry> entries;
    std::map<std::string, std::uint64_t> bundleSizes;
    std::string catalogHash;
};

// What the legacy packer wrote: each bundle file with its hash and the
// filler bytes in front of it.
struct LegacyBundle {
    std::string name;
    std::string hash;
    std::uint64_t offset = 0;
    std::vector<std::string> dependencies;
};

struct LegacyOptions {
    // Write the filler bytes the hash asks for before each bundle (the main
    // bundle never has any).
    bool offsets = true;
};

// Builds a catalog, its bundles and its hash file from a folder of source
// assets (docs/CONTENT.md, "The packer"). Throws std::runtime_error naming
// the file at fault.
class ContentPacker {
public:
    static PackResult pack(const std::string& sourceFolder, const std::string& outFolder,
                           const PackOptions& options = {});

    // Packs a folder's files (names relative to it, "/" separated) into a new
    // zip archive and writes its hash text beside it: "Lua.zip" gets
    // "Lua.hash", holding the archive's SHA-256 in lower-case hex, which the
    // client checks a downloaded archive against before unpacking it.
    // Returns that text; throws std::runtime_error naming the file at fault.
    static std::string packZip(const std::string& sourceFolder, const std::string& zipPath);

    // The kind a source file is packed as, by its name's suffix, and its
    // address stem (the name without the suffix); false for a file of no
    // known kind, which the packer leaves out.
    static bool kindOf(const std::string& name, AssetKind& kind, std::string& stem);

    // Writes a tree of the older bundle path (docs/CONTENT.md, "Legacy
    // bundles"): every folder <folder>/<name>/ of the source becomes the
    // bundle file <out>/<folder>/<name>.ab, and <out>/AssetBundle the main
    // bundle with the manifest. An optional legacy.json at the top gives
    // {"dependencies": {"<bundle>": ["<bundle>", ...]}}. Throws
    // std::runtime_error naming the file at fault.
    static std::vector<LegacyBundle> packLegacy(const std::string& sourceFolder, const std::string& outFolder,
                                                const LegacyOptions& options = {});
};

} // namespace zq::tools
