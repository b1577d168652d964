#pragma once
#include <cstdint>

namespace zq {

// The numeric client ids of the distribution channels the client recognises,
// compared with the client id the start-up chain obtains.
struct ClientIdIntList {
    static constexpr std::int32_t Oppo = 32296;
    static constexpr std::int32_t Vivo = 32297;
    static constexpr std::int32_t Huawei = 32298;
    static constexpr std::int32_t Xiaomi = 32299;
    static constexpr std::int32_t Hykb = 32615;
    static constexpr std::int32_t Bilibili = 32616;
    static constexpr std::int32_t Taptap = 32617;
    static constexpr std::int32_t TiktokGamecenter = 32879;
    static constexpr std::int32_t TiktokLive = 32894;
};

} // namespace zq
