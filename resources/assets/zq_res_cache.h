#pragma once
#include "resources/assets/zq_res_cache_type.h"

#include <cstdint>
#include <memory>

namespace zq {
class Asset;
namespace content {
class AssetBundle;
}
} // namespace zq

namespace zq::ZqFw {

// One entry of the legacy cache, taken from and given back to ZqObjectPool;
// whoever takes one sets every field.
class ZqResCache {
public:
    std::shared_ptr<Asset> obj;
    std::shared_ptr<content::AssetBundle> bundle;
    ZqResCacheType type = ZqResCacheType::AB;
    // Holders; used for AB entries only.
    std::int32_t refCount = 0;
    // Game time after which an unheld entry may go.
    float deadTime = 0;
};

} // namespace zq::ZqFw
