#pragma once
#include "platform/engine/asset.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::content {

struct CatalogError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One bundle a catalog names: its file, where it comes from, its size and
// the hash of its bytes.
struct CatalogBundle {
    std::string name;
    std::string file;
    std::uint64_t size = 0;
    std::string hash;
    // Remote bundles are fetched from the catalog's remote load path and kept
    // in the bundle cache; local ones sit beside the catalog.
    bool remote = false;
};

// One address: the asset's kind, the bundle and entry holding it, the other
// bundles it needs, and its group labels.
struct CatalogEntry {
    std::string address;
    AssetKind kind = AssetKind::Any;
    std::string bundle;
    std::string entry;
    std::vector<std::string> deps;
    std::vector<std::string> labels;
};

// A content catalog (docs/CONTENT.md, "Catalog"), read whole and checked:
// every entry names a bundle the catalog lists, addresses are unique.
class Catalog {
public:
    // Throws CatalogError for text that is not a valid catalog.
    static Catalog parse(std::string_view text);
    std::string toJson() const;

    std::string id;
    std::string version;
    std::string remoteLoadPath;
    // Where the newer form of this catalog is published; its hash file has
    // the same name with ".hash" for ".json". Empty: never updated.
    std::string remoteCatalog;
    std::vector<CatalogBundle> bundles;
    std::vector<CatalogEntry> entries;

    const CatalogEntry* find(std::string_view address) const;
    const CatalogBundle* bundle(std::string_view name) const;
    // The entries of a label, in catalog order.
    std::vector<const CatalogEntry*> withLabel(std::string_view label) const;
    // The bundles an entry needs: its own first, then its dependencies, each once.
    std::vector<const CatalogBundle*> bundlesOf(const CatalogEntry& e) const;

private:
    void index();
    std::map<std::string, std::size_t, std::less<>> byAddress_;
    std::map<std::string, std::size_t, std::less<>> byBundle_;
};

// Splits "Atlas/a[s]" into "Atlas/a" and "s"; false when there is no
// bracketed part at the end.
bool splitSubObject(std::string_view address, std::string& main, std::string& sub);

} // namespace zq::content
