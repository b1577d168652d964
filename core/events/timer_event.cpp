/*
 * Prepares a pooled timer event for posting and empties it again before it goes back to its pool.
 */
#include "core/events/timer_event.h"

#include "resources/pools/zq_object_pool.h"

namespace zq {

void TimerEvent::Set(int _eventType, float _deltaTime, int _times, bool isDelay) {
    eventType = _eventType;
    paramType = 0;
    leftTimes = _times;
    // Without the delay, the first positive step fires it.
    leftTime = isDelay ? _deltaTime : 0;
    deltaTime = _deltaTime;
}

void TimerEvent::Clean() {
    if (callback) {
        callback->Clean();
        ZqFw::ZqObjectPool<ZqEventCallback>::Free(std::move(callback));
    }
    callback.reset();
    param3 = Value();
}

} // namespace zq
