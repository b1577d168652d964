#pragma once
#include "platform/content/content_operation.h"
#include "platform/engine/asset.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::content {

// Loading many addresses as one handle: done when every address is loaded,
// failed (naming the first address that failed) when any is not. Each result
// carries the address it was loaded from, so that two assets of one name in
// different folders stay apart.
class AssetsLoadOperation : public ContentOperation {
public:
    struct Loaded {
        std::string address;
        std::shared_ptr<Asset> asset;
    };
    std::vector<std::string> addresses;
    AssetKind kind = AssetKind::Any;
    // In the order of the addresses; filled when the load succeeded.
    std::vector<Loaded> results;
};

} // namespace zq::content
