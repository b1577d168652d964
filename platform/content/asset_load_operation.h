#pragma once
#include "platform/content/content_operation.h"
#include "platform/engine/asset.h"

#include <memory>
#include <string>

namespace zq::content {

// Loading one asset by address; its result is empty when the load failed.
class AssetLoadOperation : public ContentOperation {
public:
    std::string address;
    AssetKind kind = AssetKind::Any;
    std::shared_ptr<Asset> result;

    // Blocks until the load is done (bundles read, downloads fetched) and
    // returns the result.
    std::shared_ptr<Asset> waitForCompletion() {
        if (!isDone() && driveToEnd) driveToEnd();
        return result;
    }
};

} // namespace zq::content
