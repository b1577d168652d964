/*
 * Converts a catalog between JSON text and its object form, and answers lookups by address, bundle
 * name and label. Parsing checks the shape of each field first, then builds the two lookup maps,
 * and only then checks the bundle references, which go through those maps. The maps are filled by
 * parsing alone: a catalog put together by hand can be written out as JSON, but its lookups by
 * address or bundle name find nothing.
 */
#include "platform/content/catalog.h"

#include "platform/base/relative_path.h"

#include <nlohmann/json.hpp>

namespace zq::content {

using nlohmann::json;

namespace {
// Returns a reference into o, so o must outlive the result. Where number_unsigned is asked for, a
// signed integer that is not negative passes too; 5.0 is a float and is refused.
const json& need(const json& o, const char* key, json::value_t type) {
    auto it = o.find(key);
    if (it == o.end()) throw CatalogError(std::string("catalog: missing \"") + key + "\"");
    bool ok =
        it->type() == type || (type == json::value_t::number_unsigned &&
                               it->type() == json::value_t::number_integer && it->get<std::int64_t>() >= 0);
    if (!ok) throw CatalogError(std::string("catalog: \"") + key + "\" has the wrong type");
    return *it;
}
std::string text(const json& o, const char* key) {
    return need(o, key, json::value_t::string).get<std::string>();
}
// A missing key gives an empty string, but a key that is present with another type, null included,
// still throws.
std::string optText(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (!it->is_string()) throw CatalogError(std::string("catalog: \"") + key + "\" has the wrong type");
    return it->get<std::string>();
}
// Bundle names and files end up in addresses and paths: from the network,
// only plain relative names that stay below the folder or address they are
// appended to, with nothing a server would decode into another path.
bool plainRelativeName(std::string_view s) {
    if (!isSafeRelativePath(s)) return false;
    // back() needs a non-empty string; parse refuses empty names and files before it calls this.
    if (s.back() == '/' || s.find("//") != std::string_view::npos) return false;
    for (char c : s) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters, which would refuse UTF-8 names.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':' || c == '%' || c == '?' || c == '#') return false;
    }
    return true;
}
std::vector<std::string> texts(const json& o, const char* key) {
    std::vector<std::string> out;
    auto it = o.find(key);
    if (it == o.end()) return out;
    if (!it->is_array()) throw CatalogError(std::string("catalog: \"") + key + "\" is not a list");
    for (auto& v : *it) {
        if (!v.is_string()) throw CatalogError(std::string("catalog: \"") + key + "\" holds a non-text");
        out.push_back(v.get<std::string>());
    }
    return out;
}
} // namespace

Catalog Catalog::parse(std::string_view textIn) {
    // The last argument turns the library's parse exceptions off; bad text gives a discarded value
    // instead, so the caller sees a CatalogError.
    json doc = json::parse(textIn.begin(), textIn.end(), nullptr, false);
    if (doc.is_discarded()) throw CatalogError("catalog: not JSON");
    if (!doc.is_object()) throw CatalogError("catalog: not an object");
    if (text(doc, "format") != "zq-catalog 1") throw CatalogError("catalog: unknown format");
    Catalog c;
    c.id = text(doc, "id");
    c.version = optText(doc, "version");
    c.remoteLoadPath = optText(doc, "remoteLoadPath");
    c.remoteCatalog = optText(doc, "remoteCatalog");
    for (auto& b : need(doc, "bundles", json::value_t::array)) {
        if (!b.is_object()) throw CatalogError("catalog: a bundle is not an object");
        CatalogBundle cb;
        cb.name = text(b, "name");
        cb.file = text(b, "file");
        cb.size = need(b, "size", json::value_t::number_unsigned).get<std::uint64_t>();
        cb.hash = text(b, "hash");
        auto r = b.find("remote");
        if (r != b.end()) {
            if (!r->is_boolean()) throw CatalogError("catalog: \"remote\" has the wrong type");
            cb.remote = r->get<bool>();
        }
        if (cb.name.empty() || cb.file.empty()) throw CatalogError("catalog: a bundle without name or file");
        // Files are named relative to the catalog or the remote path, and
        // names become the last part of a bundle's address: neither may lead
        // elsewhere.
        if (!plainRelativeName(cb.file) || cb.file.find("..") != std::string::npos)
            throw CatalogError("catalog: bundle file outside its folder: " + cb.file);
        if (!plainRelativeName(cb.name)) throw CatalogError("catalog: bundle name outside its folder: " + cb.name);
        c.bundles.push_back(std::move(cb));
    }
    for (auto& e : need(doc, "entries", json::value_t::array)) {
        if (!e.is_object()) throw CatalogError("catalog: an entry is not an object");
        CatalogEntry ce;
        ce.address = text(e, "address");
        std::string kind = text(e, "kind");
        // Any is refused by name, even if it is a known kind: an entry has to say what it holds.
        if (!knownAssetKind(kind) || kind == "Any") throw CatalogError("catalog: unknown kind " + kind);
        ce.kind = assetKindFromName(kind);
        ce.bundle = text(e, "bundle");
        ce.entry = text(e, "entry");
        ce.deps = texts(e, "deps");
        ce.labels = texts(e, "labels");
        if (ce.address.empty()) throw CatalogError("catalog: an entry without address");
        c.entries.push_back(std::move(ce));
    }
    // Must come before the loop below, since bundle() searches the map built here. It also throws
    // on duplicate bundle names and addresses.
    c.index();
    for (auto& e : c.entries) {
        if (!c.bundle(e.bundle)) throw CatalogError("catalog: " + e.address + " names an unknown bundle");
        for (auto& d : e.deps)
            if (!c.bundle(d)) throw CatalogError("catalog: " + e.address + " needs an unknown bundle");
    }
    return c;
}

// The maps hold positions rather than pointers, so they stay right when the catalog is copied or
// moved. Reordering or removing elements of bundles or entries afterwards would make them stale.
void Catalog::index() {
    byAddress_.clear();
    byBundle_.clear();
    for (std::size_t i = 0; i < bundles.size(); ++i)
        if (!byBundle_.emplace(bundles[i].name, i).second)
            throw CatalogError("catalog: bundle twice: " + bundles[i].name);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!byAddress_.emplace(entries[i].address, i).second)
            throw CatalogError("catalog: address twice: " + entries[i].address);
}

std::string Catalog::toJson() const {
    json doc;
    doc["format"] = "zq-catalog 1";
    doc["id"] = id;
    doc["version"] = version;
    // Left out when empty; optText reads the missing key back as an empty string.
    if (!remoteLoadPath.empty()) doc["remoteLoadPath"] = remoteLoadPath;
    if (!remoteCatalog.empty()) doc["remoteCatalog"] = remoteCatalog;
    // Set explicitly so that a catalog without bundles still writes an empty list, because parse
    // throws when the key is missing. The same goes for entries.
    doc["bundles"] = json::array();
    for (auto& b : bundles)
        doc["bundles"].push_back(
            {{"name", b.name}, {"file", b.file}, {"size", b.size}, {"hash", b.hash}, {"remote", b.remote}});
    doc["entries"] = json::array();
    for (auto& e : entries)
        doc["entries"].push_back({{"address", e.address},
                                  {"kind", assetKindName(e.kind)},
                                  {"bundle", e.bundle},
                                  {"entry", e.entry},
                                  {"deps", e.deps},
                                  {"labels", e.labels}});
    // Indents by one space. The library throws here if a string is not valid UTF-8.
    return doc.dump(1);
}

// The pointer leads into the entries vector and is good only until that vector changes or the
// catalog goes away.
const CatalogEntry* Catalog::find(std::string_view address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries[it->second];
}

const CatalogBundle* Catalog::bundle(std::string_view name) const {
    auto it = byBundle_.find(name);
    return it == byBundle_.end() ? nullptr : &bundles[it->second];
}

std::vector<const CatalogEntry*> Catalog::withLabel(std::string_view label) const {
    std::vector<const CatalogEntry*> out;
    for (auto& e : entries)
        for (auto& l : e.labels)
            if (l == label) {
                out.push_back(&e);
                // Stops at the first match, so an entry that lists the same label twice is
                // returned once.
                break;
            }
    return out;
}

// Comparing pointers is enough to drop repeats, because index() lets each bundle name occur once.
// With bundle A and deps B, A, B the result is A, B. Names that are not found are skipped.
std::vector<const CatalogBundle*> Catalog::bundlesOf(const CatalogEntry& e) const {
    std::vector<const CatalogBundle*> out;
    auto add = [&](const std::string& name) {
        const CatalogBundle* b = bundle(name);
        if (!b) return;
        for (auto* x : out)
            if (x == b) return;
        out.push_back(b);
    };
    add(e.bundle);
    for (auto& d : e.deps) add(d);
    return out;
}

// For "Atlas/a[s]" the length is 10 and the bracket sits at 7, so main takes 7 characters and sub
// takes 10 - 7 - 2 = 1. For "a[]" the result is false although main and sub have been overwritten,
// so callers should use them only on true.
bool splitSubObject(std::string_view address, std::string& main, std::string& sub) {
    if (address.size() < 3 || address.back() != ']') return false;
    // Searching from the end splits off only the last bracket: "a[b][c]" gives "a[b]" and "c".
    auto open = address.rfind('[');
    // A bracket at position 0, as in "[s]", leaves no main address to load from.
    if (open == std::string_view::npos || open == 0) return false;
    main = std::string(address.substr(0, open));
    sub = std::string(address.substr(open + 1, address.size() - open - 2));
    return !sub.empty();
}

} // namespace zq::content
