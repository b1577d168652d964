#pragma once
#include <cstdint>

namespace zq::ZqFw {

// What a legacy cache entry holds.
enum class ZqResCacheType : std::int32_t {
    AB = 0,    // a bundle and an asset loaded from it
    Res = 1,   // a built-in resource
    Atlas = 2, // an atlas, whose object goes when it expires while its entry stays
};

} // namespace zq::ZqFw
