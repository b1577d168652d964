/*
 * Builds the served files of each content version in two steps. pack first copies the source into
 * a staging folder, scrambling the scripts and writing their list, and has ContentPacker turn that
 * into bundles and a catalog. It then moves the bundles to their final folder, rewrites their
 * names in the catalog and hashes the result. packAll runs this for each version folder, and the
 * first failure ends the whole run by exception.
 */
#include "tools/preview_tool/preview_tool_packer.h"

#include "platform/base/file_text.h"
#include "platform/content/content_hash.h"
#include "resources/files/file_utils.h"
#include "tools/contentpack/content_packer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zq::tools {

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    auto text = readFileText(p.string());
    if (!text) throw std::runtime_error("cannot read " + p.string());
    return *text;
}

void writeAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out || !(out << bytes)) throw std::runtime_error("cannot write " + p.string());
}

} // namespace

PreviewPack PreviewToolPacker::pack(const std::string& sourceFolder, const std::string& version,
                                    const std::string& outFolder) {
    const fs::path src(sourceFolder), out(outFolder);
    const fs::path staging = out / (".staging-" + version);
    // An earlier run that failed may have left this folder behind, and its files would be packed
    // along with the new ones.
    fs::remove_all(staging);
    PreviewPack result;
    result.version = version;
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        const fs::path rel = fs::relative(it->path(), src);
        const std::string relText = rel.generic_string();
        if (relText == "Lua/AllLuaFileNames.txt") continue; // the folder's own list, below
        if (relText.rfind("Lua/", 0) == 0 && rel.extension() == ".lua") {
            // The scripts go as the client stores them: scrambled, as text entries.
            std::string text = readAll(it->path());
            // The input is plain text, so the call named for decrypting is what scrambles it here,
            // in place.
            FileUtils::DecryptBuffer(text);
            // "Lua/preview/Hello.lua" loses its last four characters, giving the key
            // "Lua/preview/Hello" and the staged file "Lua/preview/Hello.bytes".
            const std::string key = relText.substr(0, relText.size() - 4);
            writeAll(staging / (key + ".bytes"), text);
            result.luaKeys.push_back(key);
        } else {
            fs::create_directories((staging / rel).parent_path());
            fs::copy_file(it->path(), staging / rel, fs::copy_options::overwrite_existing);
        }
    }
    // Directory iteration has no fixed order; sorting keeps the list the same from run to run.
    std::sort(result.luaKeys.begin(), result.luaKeys.end());
    std::string list;
    for (const auto& k : result.luaKeys) list += k + "\n";
    // A folder may carry a list of its own (a subset, another order); else every script.
    if (fs::is_regular_file(src / "Lua/AllLuaFileNames.txt")) list = readAll(src / "Lua/AllLuaFileNames.txt");
    writeAll(staging / "Lua/AllLuaFileNames.txt", list);

    const fs::path packed = out / (".packed-" + version);
    fs::remove_all(packed);
    PackOptions options;
    options.id = "preview";
    options.version = version;
    ContentPacker::pack(staging.string(), packed.string(), options);

    // The bundles go under "<version>/" beside the catalog, which names them so.
    auto catalog = nlohmann::json::parse(readAll(packed / "catalog.json"));
    // Clears the bundles of an earlier run, which the new catalog would no longer name.
    fs::remove_all(out / version);
    fs::create_directories(out / version);
    for (auto& b : catalog.at("bundles")) {
        const std::string file = b.at("file").get<std::string>();
        fs::rename(packed / file, out / version / file);
        // For version "2", a bundle file "x" becomes "2/x" in the catalog.
        b["file"] = version + "/" + file;
        result.bundles.push_back(b.at("name").get<std::string>());
    }
    const std::string text = catalog.dump(1);
    // The hash is taken after the names were rewritten and from the very text that is written
    // below; hashing ContentPacker's own catalog would not match the served file.
    result.catalogHash = content::contentHash(text);
    writeAll(out / ("catalog_" + version + ".json"), text);
    writeAll(out / ("catalog_" + version + ".hash"), result.catalogHash);
    fs::remove_all(staging);
    fs::remove_all(packed);
    return result;
}

std::vector<PreviewPack> PreviewToolPacker::packAll(const std::string& contentFolder,
                                                    const std::string& outFolder) {
    std::vector<std::string> versions;
    for (const auto& e : fs::directory_iterator(contentFolder))
        if (e.is_directory()) versions.push_back(e.path().filename().string());
    // Sorted as text, so "10" comes before "2".
    std::sort(versions.begin(), versions.end());
    if (versions.empty()) throw std::runtime_error(contentFolder + " holds no version folder");
    std::vector<PreviewPack> packs;
    for (const auto& v : versions)
        packs.push_back(pack((fs::path(contentFolder) / v).string(), v, outFolder));
    return packs;
}

} // namespace zq::tools
