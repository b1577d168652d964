#pragma once
#include "platform/engine/asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::content {

struct BundleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One bundle file in memory (docs/CONTENT.md, "Bundles"): a table of entries
// (name, kind, bytes) checked whole when it is read, so that every entry's
// bytes lie inside the file.
class BundleReader {
public:
    struct Entry {
        AssetKind kind = AssetKind::Any;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    // Throws BundleError for a file that is not a bundle or is damaged.
    explicit BundleReader(std::string bytes);

    bool has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    const Entry* entry(std::string_view name) const;
    std::string_view bytes(const Entry& e) const { return std::string_view(bytes_).substr(e.offset, e.size); }
    std::vector<std::string> names() const;
    std::size_t fileSize() const { return bytes_.size(); }

    static constexpr std::string_view kMagic = "ZQBNDL01";

private:
    std::string bytes_;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace zq::content
