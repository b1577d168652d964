#pragma once
#include "core/events/zq_event_callback.h"
#include "platform/base/value.h"

#include <cstdint>
#include <list>
#include <memory>

namespace zq {

// One posted timer event. Instances come from ZqFw::ZqObjectPool<TimerEvent>;
// the event owns its handler set and returns it to its pool in Clean().
class TimerEvent {
public:
    int eventType = 0;
    int paramType = 0; // bits of ParamType
    std::unique_ptr<ZqEventCallback> callback;
    std::int32_t param1 = 0;
    float param2 = 0;
    Value param3;
    float leftTime = 0;  // seconds until the next firing
    int leftTimes = 0;   // firings left; -1 for ever
    float deltaTime = 0; // the delay, and the interval between repeats

    void Set(int _eventType, float _deltaTime, int _times, bool isDelay);
    void Clean();

private:
    friend class ZqEventMgr;
    // Where the bus keeps the event while it is queued, so a finished or
    // removed event is unlinked in constant time.
    std::list<std::unique_ptr<TimerEvent>>::iterator node_;
    bool linked_ = false;
};

} // namespace zq
