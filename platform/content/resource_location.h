#pragma once
#include <string>

namespace zq::content {

// Where one piece of content is read from, as handed to the location
// transform: the id the system would use (a path or URL), the key it is
// known by (an address, a bundle's or a catalog's name), what it holds
// ("AssetBundle", "Catalog", or an asset kind's name), and whether it is a
// bundle (its data are bundle request options).
struct ResourceLocation {
    std::string internalId;
    std::string primaryKey;
    std::string resourceType;
    bool isBundle = false;
};

} // namespace zq::content
