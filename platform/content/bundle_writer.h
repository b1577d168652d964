#pragma once
#include "platform/engine/asset.h"

#include <string>
#include <vector>

namespace zq::content {

// Builds a bundle file (docs/CONTENT.md, "Bundles"); the packer's half of BundleReader.
class BundleWriter {
public:
    void add(std::string name, AssetKind kind, std::string bytes);
    std::string finish() const;
    std::size_t count() const { return entries_.size(); }

private:
    struct Item {
        std::string name;
        AssetKind kind;
        std::string bytes;
    };
    std::vector<Item> entries_;
};

} // namespace zq::content
