#pragma once
#include "chat/client/data/chat_events.h"
#include "core/common/zq_singleton.h"

#include <functional>
#include <map>

namespace zq::parlo {

// The chat's start-up and shut-down, and the red and blue unread totals the
// host shows. The totals are kept under the stores' lock: the channel store
// reports changes from the network thread.
class SystemController : public ZqSingleton<SystemController> {
    friend class ZqSingleton<SystemController>;
    SystemController() = default;

public:
    struct RedDot {
        bool state = false;
        int count = 0;
    };
    static void InitSystem(std::function<void(bool)> finishCallback);
    static void Exit();
    static bool CheckSystemState();
    static bool CheckRedDotState();
    static bool HasInit();
    static void RemoveOldChannelRedDotState(ChannelType type);
    static void HandleUpdateChannelEvent(const UpdateChannelEvent& e);
    static void HandleRedDot(const ChannelKey& channel, bool redDotState, int newMessageCount);
    static void HandleNetCloseException(const NetExceptionClosedEvent& e);
    static std::pair<int, int> Totals();

private:
    bool hasInit_ = false;
    std::map<ChannelKey, RedDot> channelRedDotStates_;
    bool rootRedDotState_ = false, rootBlueDotState_ = false;
    int rootRedDotMsgCount_ = 0, rootBlueDotMsgCount_ = 0;
};

} // namespace zq::parlo
