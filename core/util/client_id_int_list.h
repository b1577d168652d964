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

    // The numeric client id the start-up chain obtained (0 until then).
    // ZqUpdateMgrNew::ClientIdInt names this same value; it lives here so that
    // the channel checks below the start-up chain can read it.
    static inline std::int32_t Obtained = 0;

    // The four phone-maker store channels.
    static constexpr bool IsHardcoreChannel(std::int32_t id) {
        return id == Oppo || id == Vivo || id == Huawei || id == Xiaomi;
    }
    // The seven joint-operation channels.
    static constexpr bool IsJointChannel(std::int32_t id) {
        return IsHardcoreChannel(id) || id == Bilibili || id == TiktokGamecenter || id == TiktokLive;
    }
    // The nine channels of the second publishing entity.
    static constexpr bool IsSecondEntityChannel(std::int32_t id) {
        return IsJointChannel(id) || id == Hykb || id == Taptap;
    }
};

} // namespace zq
