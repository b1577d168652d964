#pragma once
#include <memory>

namespace zq {

class ZqActorLoader;

// ZqUtil's battle rows (the scripts reach them as ZqUtil members).
class ZqUtilBattle {
public:
    ZqUtilBattle() = delete;
    // Fades the battle camera mask in or out when the display component lives.
    static void ShowCameraMask(bool isNeed);
    // The actor of the battle character with that id in the battle on show;
    // null for an unknown id or a character without one.
    static std::shared_ptr<ZqActorLoader> GetActorLloadByChar(int charGuid);
};

} // namespace zq
