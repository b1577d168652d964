#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/routine.h"

#include <memory>

namespace zq::content {

// An asynchronous load of one asset from an open AssetBundle; asset is null
// when the bundle was unloaded before the load ran or the entry did not decode.
class AssetBundleRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
};

} // namespace zq::content
