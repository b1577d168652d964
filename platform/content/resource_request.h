#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/routine.h"

#include <memory>

namespace zq::content {

// An asynchronous load of a built-in resource; asset is null when nothing
// of that path and kind was found.
class ResourceRequest : public AsyncOperation {
public:
    std::shared_ptr<Asset> asset;
};

} // namespace zq::content
