#pragma once

namespace zq {

// ZqUtil's battle rows (the scripts reach them as ZqUtil members).
class ZqUtilBattle {
public:
    ZqUtilBattle() = delete;
    // Fades the battle camera mask in or out when the display component lives.
    static void ShowCameraMask(bool isNeed);
};

} // namespace zq
