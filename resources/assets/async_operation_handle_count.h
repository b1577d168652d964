#pragma once
#include "platform/content/asset_load_operation.h"

#include <cstdint>
#include <memory>

namespace zq {

// One held address: the content system's load handle and its holders.
class AsyncOperationHandleCount {
public:
    std::shared_ptr<content::AssetLoadOperation> AsyncOperationHandle;
    std::int32_t Count = 0;
};

} // namespace zq
