/*
 * Turns folders of source files into content in three forms. The main one writes a bundle per
 * top-level folder, gathers catalog entries on the way, resolves template dependencies afterwards
 * and ends with the catalog and its hash. The second zips a tree and stores the hash beside it.
 * The third writes a legacy bundle per second-level folder and a manifest bundle naming them. One
 * suffix table gives files their kinds in both bundle forms. A failure throws, and bundles written
 * before it stay in the output folder.
 */
#include "tools/contentpack/content_packer.h"

#include "platform/content/asset_bundle_manifest.h"
#include "platform/content/bundle_writer.h"
#include "platform/content/catalog.h"
#include "platform/content/content_hash.h"
#include "resources/zip/zip_helper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zq::tools {

namespace fs = std::filesystem;
using content::Catalog;
using nlohmann::json;

namespace {

// Read in binary so that hashes and sizes match the bytes on disk. An empty file gives an empty
// string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot write " + p.string());
}

// Without the size test the subtraction would wrap around for short names and compare would throw.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// The first matching suffix wins, so longer ones must stand before the general ".json" and ".png":
// "hero.prefab.json" is a template with the stem "hero", not a text. When nothing matches, kind
// and stem are left as they were.
bool ContentPacker::kindOf(const std::string& name, AssetKind& kind, std::string& stem) {
    // Kinds the toolkits add come first, by name: their suffixes end in ".json".
    static const std::pair<const char*, AssetKind> table[] = {
        {".data.json", registerAssetKind("DataAsset")},
        {".physmat2d.json", registerAssetKind("PhysicsMaterial2D")},
        {".controller.json", registerAssetKind("AnimatorController")},
        {".timeline.json", registerAssetKind("TimelineAsset")},
        {".skeleton.json", registerAssetKind("SkeletonData")},
        {".prefab.json", AssetKind::ObjectTemplate},
        {".scene.json", registerAssetKind("Scene")},
        {".atlas.json", AssetKind::SpriteAtlas},
        {".mat.json", AssetKind::Material},
        {".shader.json", AssetKind::Shader},
        {".video.json", AssetKind::VideoClip},
        {".richsprites.json", AssetKind::RichTextSpriteAsset},
        {".cubemap.png", AssetKind::Cubemap},
        {".png", AssetKind::Texture2D},
        {".jpg", AssetKind::Texture2D},
        {".wav", AssetKind::AudioClip},
        {".txt", AssetKind::TextAsset},
        {".json", AssetKind::TextAsset},
        {".bytes", AssetKind::TextAsset},
    };
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (auto& [suffix, k] : table)
        if (endsWith(lower, suffix)) {
            kind = k;
            // The suffix is matched in lower case but cut from the original name, so "UI/Hero.PNG"
            // keeps the stem "UI/Hero".
            stem = name.substr(0, name.size() - std::string(suffix).size());
            return true;
        }
    return false;
}

namespace {

// A legacy bundle's entry for a source file: its kind and the name the
// loader asks for (templates "<stem>.prefab", scenes "<stem>.unity", atlases
// "<stem>.spriteatlas", materials "<stem>.mat", anything else as it is).
bool legacyEntryOf(const std::string& file, AssetKind& kind, std::string& entry) {
    std::string stem;
    // Scenes are caught before the table is asked, since it would give them the Scene kind and
    // here they are stored as templates. The suffix has 11 characters: "Town.scene.json" becomes
    // "Town.unity".
    if (endsWith(file, ".scene.json")) {
        kind = AssetKind::ObjectTemplate;
        entry = file.substr(0, file.size() - 11) + ".unity";
        return true;
    }
    if (!ContentPacker::kindOf(file, kind, stem)) return false;
    switch (kind) {
    case AssetKind::ObjectTemplate:
        entry = stem + ".prefab";
        break;
    case AssetKind::SpriteAtlas:
        entry = stem + ".spriteatlas";
        break;
    case AssetKind::Material:
        entry = stem + ".mat";
        break;
    default:
        entry = file;
    }
    return true;
}

} // namespace

PackResult ContentPacker::pack(const std::string& sourceFolder, const std::string& outFolder,
                               const PackOptions& optionsIn) {
    fs::path src(sourceFolder), out(outFolder);
    if (!fs::is_directory(src)) throw std::runtime_error("no source folder " + sourceFolder);
    PackOptions o = optionsIn;
    json packJson = json::object();
    if (fs::exists(src / "pack.json")) {
        std::string t = readAll(src / "pack.json");
        // Parsing with exceptions off gives a discarded value for bad text, which the next check
        // turns into a clearer error.
        packJson = json::parse(t, nullptr, false);
        if (packJson.is_discarded() || !packJson.is_object())
            throw std::runtime_error("pack.json is not a JSON object");
    }
    // A non-empty option wins over pack.json, and that over the fallback. A key of another type,
    // such as a version written as a bare number, makes value() throw.
    auto pick = [&](std::string& v, const char* key, const char* fallback) {
        if (v.empty()) v = packJson.value(key, std::string(fallback));
    };
    pick(o.id, "id", "main");
    pick(o.version, "version", "1");
    pick(o.remoteLoadPath, "remoteLoadPath", "");
    pick(o.remoteCatalog, "remoteCatalog", "");
    json bundleSettings = packJson.value("bundles", json::object());
    // The flags in pack.json count just when the caller names no remote bundles; the two lists are
    // not merged.
    if (o.remoteBundles.empty())
        for (auto& [name, b] : bundleSettings.items())
            if (b.is_object() && b.value("remote", false)) o.remoteBundles.push_back(name);

    fs::create_directories(out);
    Catalog cat;
    cat.id = o.id;
    cat.version = o.version;
    cat.remoteLoadPath = o.remoteLoadPath;
    cat.remoteCatalog = o.remoteCatalog;
    PackResult result;

    std::vector<fs::path> folders;
    for (auto& d : fs::directory_iterator(src))
        if (d.is_directory()) folders.push_back(d.path());
    // Directory iteration has no fixed order; sorting here and below keeps the catalog order the
    // same for the same tree.
    std::sort(folders.begin(), folders.end());
    // Template dependencies are resolved once every address is known.
    std::vector<std::pair<std::size_t, std::vector<std::string>>> pendingDeps;
    for (auto& folder : folders) {
        std::string folderName = folder.filename().string();
        std::string bundleName = folderName;
        // The bundle and its file take the lower-case name, while addresses and labels keep the
        // folder's own case: "UI" gives "ui.bundle" and addresses that begin with "UI/".
        std::transform(bundleName.begin(), bundleName.end(), bundleName.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::vector<fs::path> files;
        for (auto& f : fs::recursive_directory_iterator(folder))
            if (f.is_regular_file()) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        // Pictures an atlas cuts are stored for it, not given addresses of their own.
        std::set<std::string> atlasPictures;
        // Needs a pass of its own, because a picture may sort before the atlas that names it and
        // the second pass must already know.
        for (auto& f : files) {
            std::string rel = fs::relative(f, folder).generic_string();
            AssetKind k;
            std::string stem;
            if (kindOf(rel, k, stem) &&
                (k == AssetKind::SpriteAtlas || k == AssetKind::RichTextSpriteAsset)) {
                json j = json::parse(readAll(f), nullptr, false);
                if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string())
                    throw std::runtime_error(f.string() + ": an atlas names its \"texture\"");
                // The texture is named relative to its atlas: "icons/a.atlas.json" with "a.png"
                // gives "icons/a.png". This text must equal the relative path of the picture
                // exactly to be found later.
                fs::path pic = fs::path(rel).parent_path() / j["texture"].get<std::string>();
                atlasPictures.insert(pic.generic_string());
            }
        }
        content::BundleWriter writer;
        // The folder name is always the first label; further ones come from pack.json, looked up
        // by the folder name in its own case.
        std::vector<std::string> labels{folderName};
        if (bundleSettings.contains(folderName) && bundleSettings[folderName].is_object())
            for (auto& l : bundleSettings[folderName].value("labels", json::array()))
                if (l.is_string()) labels.push_back(l.get<std::string>());
        for (auto& f : files) {
            std::string rel = fs::relative(f, folder).generic_string();
            AssetKind k;
            std::string stem;
            // Files with a suffix outside the table are left out without an error.
            if (!kindOf(rel, k, stem)) continue;
            std::string bytes = readAll(f);
            bool picture = atlasPictures.count(rel) > 0;
            // An atlas picture goes into the bundle but stops here, so it gets no catalog entry.
            writer.add(rel, k, bytes);
            if (picture) continue;
            content::CatalogEntry e;
            // The address drops the suffix and the entry keeps it: "UI/icons/a.png" has the
            // address "UI/icons/a" and the entry "icons/a.png".
            e.address = folderName + "/" + stem;
            e.kind = k;
            e.bundle = bundleName;
            e.entry = rel;
            e.labels = labels;
            if (k == AssetKind::ObjectTemplate || k == registerAssetKind("Scene")) {
                json j = json::parse(bytes, nullptr, false);
                if (j.is_discarded()) throw std::runtime_error(f.string() + " is not JSON");
                std::vector<std::string> deps;
                if (j.is_object())
                    for (auto& d : j.value("dependencies", json::array()))
                        if (d.is_string()) deps.push_back(d.get<std::string>());
                // Remembers the index that this entry is about to take. A pointer would dangle
                // once the growing vector moves its elements.
                pendingDeps.emplace_back(cat.entries.size(), deps);
            }
            cat.entries.push_back(std::move(e));
            // The address is read back from the catalog because e has just been moved from.
            result.entries.push_back({cat.entries.back().address, assetKindName(k), bundleName});
        }
        // A folder without any packable file gets neither a bundle file nor a catalog row.
        if (writer.count() == 0) continue;
        std::string bytes = writer.finish();
        content::CatalogBundle b;
        b.name = bundleName;
        b.file = bundleName + ".bundle";
        b.size = bytes.size();
        b.hash = content::contentHash(bytes);
        // The remote list may hold the folder's own name, as the keys of pack.json do, or the
        // lower-case bundle name.
        b.remote =
            std::find(o.remoteBundles.begin(), o.remoteBundles.end(), folderName) != o.remoteBundles.end() ||
            std::find(o.remoteBundles.begin(), o.remoteBundles.end(), bundleName) != o.remoteBundles.end();
        writeAll(out / b.file, bytes);
        result.bundleSizes[b.name] = b.size;
        cat.bundles.push_back(std::move(b));
    }
    for (auto& [i, deps] : pendingDeps)
        for (auto& d : deps) {
            std::string main = d, sub;
            content::splitSubObject(d, main, sub);
            const content::CatalogEntry* target = nullptr;
            // The search goes on after a match, so when two files share an address, such as a.png
            // and a.txt, the later entry counts.
            for (auto& e : cat.entries)
                if (e.address == main) target = &e;
            if (!target) throw std::runtime_error(cat.entries[i].address + " depends on unknown " + d);
            auto& own = cat.entries[i];
            // Addresses become bundle names here: the entry's own bundle is left out and another
            // is listed once, however many assets are needed from it. Just the direct dependencies
            // are added.
            if (target->bundle != own.bundle &&
                std::find(own.deps.begin(), own.deps.end(), target->bundle) == own.deps.end())
                own.deps.push_back(target->bundle);
        }
    std::string text = cat.toJson();
    Catalog::parse(text); // what the client reads must be what was written
    writeAll(out / "catalog.json", text);
    result.catalogHash = content::contentHash(text);
    // Written last, so a new hash does not appear before the catalog it describes.
    writeAll(out / "catalog.hash", result.catalogHash);
    return result;
}

std::string ContentPacker::packZip(const std::string& sourceFolder, const std::string& zipPath) {
    // The overload with an error code lets a failed lookup end in the message below instead of a
    // filesystem exception.
    std::error_code ec;
    if (!fs::is_directory(sourceFolder, ec)) throw std::runtime_error("no folder " + sourceFolder);
    // Entries in name order, so the same tree packs to the same list.
    std::vector<std::pair<std::string, std::string>> files;
    for (auto it = fs::recursive_directory_iterator(sourceFolder); it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file())
            files.emplace_back(it->path().string(), fs::relative(it->path(), sourceFolder).generic_string());
    std::sort(files.begin(), files.end(), [](auto& a, auto& b) { return a.second < b.second; });
    // Any old archive goes first so that the new one starts from nothing. The error code is
    // ignored, and a file that cannot be replaced is left for the zip step to report.
    fs::remove(zipPath, ec);
    if (!fs::path(zipPath).parent_path().empty()) fs::create_directories(fs::path(zipPath).parent_path());
    ZipHelper zip;
    if (!zip.CreatZip(files, zipPath, CompressionLevel::Optimal))
        throw std::runtime_error("cannot write " + zipPath + ": " + zip.lastError());
    // The archive is read back from disk, so the hash covers the bytes that a client would
    // receive.
    const std::string hash = content::contentHash(readAll(zipPath));
    // The hash replaces the extension instead of following it: "out/res.zip" gets "out/res.hash".
    writeAll(fs::path(zipPath).replace_extension(".hash"), hash);
    return hash;
}

std::vector<LegacyBundle> ContentPacker::packLegacy(const std::string& sourceFolder,
                                                    const std::string& outFolder,
                                                    const LegacyOptions& options) {
    fs::path src(sourceFolder), out(outFolder);
    if (!fs::is_directory(src)) throw std::runtime_error("no source folder " + sourceFolder);
    json deps = json::object();
    if (fs::exists(src / "legacy.json")) {
        json j = json::parse(readAll(src / "legacy.json"), nullptr, false);
        if (j.is_discarded() || !j.is_object()) throw std::runtime_error("legacy.json is not a JSON object");
        deps = j.value("dependencies", json::object());
        if (!deps.is_object()) throw std::runtime_error("legacy.json: dependencies is not an object");
    }
    // Bundles are the folders exactly two levels down: "ui/login" becomes "ui/login.ab". Their
    // files are taken without descending into deeper folders.
    std::vector<fs::path> bundles;
    for (auto& folder : fs::directory_iterator(src))
        if (folder.is_directory())
            for (auto& b : fs::directory_iterator(folder.path()))
                if (b.is_directory()) bundles.push_back(b.path());
    std::sort(bundles.begin(), bundles.end());
    std::vector<LegacyBundle> written;
    json manifest = json::array();
    for (auto& dir : bundles) {
        LegacyBundle row;
        row.name = fs::relative(dir, src).generic_string() + ".ab";
        content::BundleWriter writer;
        std::vector<fs::path> files;
        for (auto& f : fs::directory_iterator(dir))
            if (f.is_regular_file()) files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            AssetKind kind;
            std::string entry;
            if (legacyEntryOf(f.filename().string(), kind, entry)) writer.add(entry, kind, readAll(f));
        }
        // Unlike in pack(), there is no test for an empty writer, so a folder without known files
        // is not skipped.
        const std::string bytes = writer.finish();
        // The bundle's 128-bit hash: the first half of its SHA-256.
        row.hash = content::contentHash(bytes).substr(0, 32);
        // Taken from the hash, which covers the bundle without its filler; the hash must therefore
        // be known first. With offsets off, the bundle starts at byte 0.
        row.offset = options.offsets
                         ? static_cast<std::uint64_t>(content::AssetBundleManifest::OffsetOfHash(row.hash))
                         : 0;
        // The keys in legacy.json must carry the full name, suffix included, such as
        // "ui/login.ab". The dependency names are copied without comparing them with the bundles
        // found.
        if (auto d = deps.find(row.name); d != deps.end()) {
            if (!d->is_array())
                throw std::runtime_error("legacy.json: dependencies of " + row.name + " are not a list");
            for (auto& n : *d) {
                if (!n.is_string())
                    throw std::runtime_error("legacy.json: a dependency of " + row.name + " is not a name");
                row.dependencies.push_back(n.get<std::string>());
            }
        }
        // The name contains a folder, which must exist before the file can be opened.
        fs::create_directories((out / row.name).parent_path());
        // Filler bytes of a fixed pattern, then the bundle.
        writeAll(out / row.name, std::string(static_cast<std::size_t>(row.offset), '\x5a') + bytes);
        // Has to come before the move below, which empties the row. The offset is not listed in
        // the manifest.
        manifest.push_back({{"name", row.name}, {"hash", row.hash}, {"dependencies", row.dependencies}});
        written.push_back(std::move(row));
    }
    const std::string text = json{{"bundles", manifest}}.dump(1);
    std::string error;
    // Parsed once by the manifest class before it is stored, so text that it rejects never becomes
    // the main bundle.
    if (!content::AssetBundleManifest::Parse(text, error)) throw std::runtime_error("manifest: " + error);
    content::BundleWriter main;
    // The manifest is itself a bundle with a single text entry. The folder is created again below
    // because no loop pass has done so when the source holds no bundles.
    main.add("AssetBundleManifest", AssetKind::TextAsset, text);
    fs::create_directories(out);
    writeAll(out / "AssetBundle", main.finish());
    return written;
}

} // namespace zq::tools
