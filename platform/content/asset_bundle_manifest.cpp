/*
 * Turns the manifest's JSON text into rows in written order plus an index from name to row
 * position, which the lookups by name go through. Parse checks every entry before adding it and
 * gives up on the first bad one, so a caller gets a whole table or none. OffsetOfHash stands apart
 * and works on the hash text alone.
 */
#include "platform/content/asset_bundle_manifest.h"

#include "platform/base/relative_path.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace zq::content {

namespace {

bool isBundleName(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    // Backslashes and colons are refused on top of the path check, so "a\b" and "c:a" both fail.
    if (!isSafeRelativePath(s) || s.find_first_of("\\:") != std::string::npos) return false;
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool isHashText(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    // Both letter cases pass, and the hash is stored as written, so comparing two hashes as text
    // is case-sensitive.
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json, std::string& error) {
    // With exceptions turned off, bad text comes back as a discarded value, tested next.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the manifest is not a JSON object";
        return nullptr;
    }
    const auto list = doc.find("bundles");
    if (list == doc.end() || !list->is_array()) {
        error = "the manifest has no list \"bundles\"";
        return nullptr;
    }
    auto m = std::make_shared<AssetBundleManifest>();
    for (const auto& b : *list) {
        if (!b.is_object() || !b.contains("name") || !isBundleName(b["name"])) {
            error = "a manifest entry has no plain relative \"name\"";
            return nullptr;
        }
        Bundle row;
        row.name = b["name"].get<std::string>();
        if (!b.contains("hash") || !isHashText(b["hash"])) {
            error = "manifest entry " + row.name + ": \"hash\" is not 32 hexadecimal digits";
            return nullptr;
        }
        row.hash = b["hash"].get<std::string>();
        // The key may be left out, meaning no dependencies. Names are checked for form only, not
        // for being listed in the table.
        if (auto d = b.find("dependencies"); d != b.end()) {
            if (!d->is_array()) {
                error = "manifest entry " + row.name + ": \"dependencies\" is not a list";
                return nullptr;
            }
            for (const auto& n : *d) {
                if (!isBundleName(n)) {
                    error = "manifest entry " + row.name + ": a dependency is not a plain relative name";
                    return nullptr;
                }
                row.dependencies.push_back(n.get<std::string>());
            }
        }
        // Done before the row is added, so the current size is the row's position, and before the
        // move, while row.name still holds its text.
        if (!m->index_.emplace(row.name, m->bundles_.size()).second) {
            error = "manifest entry " + row.name + " is listed twice";
            return nullptr;
        }
        m->bundles_.push_back(std::move(row));
    }
    return m;
}

std::int16_t AssetBundleManifest::OffsetOfHash(std::string_view hashText) {
    std::int16_t sum = 0;
    for (char c : hashText) {
        int v = 0;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        sum = static_cast<std::int16_t>(sum + v);
    }
    // "ff01" adds up to 15 + 15 + 0 + 1 = 31 and gives 15.
    return static_cast<std::int16_t>(sum / 2);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(bundles_.size());
    for (const auto& b : bundles_) out.push_back(b.name);
    return out;
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? std::string(32, '0') : bundles_[it->second].hash;
}

// Only the list written in the bundle's own entry; the dependencies of those bundles are not
// followed.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? std::vector<std::string>{} : bundles_[it->second].dependencies;
}

} // namespace zq::content
