#pragma once
#include "platform/base/delegate.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace zq::parlo {

enum class CEventType : std::int32_t { MESSAFE_UPDATE = 1, SEND_MESSAGE = 2, CHANNEL_UPDATE = 3 };

// The chat's older, simpler event table: callback lists keyed by a type.
class CEventManager {
public:
    using Handle = Delegate<void()>;
    using HandleInt = Delegate<void(std::int32_t)>;
    // A callback registered twice is called twice; removal takes the last registration.
    static void RegisterEvent(CEventType type, const Handle& handle);
    static void UnRegisterEvent(CEventType type, const Handle& handle);
    static void RegisterEvent(CEventType type, const HandleInt& handle);
    static void UnRegisterEvent(CEventType type, const HandleInt& handle);
    // Synchronous; a callback's exception stops the send and reaches the sender.
    static void SendEvent(CEventType type);
    static void SendEvent(CEventType type, std::int32_t param);
    static void Clear();
};

} // namespace zq::parlo
