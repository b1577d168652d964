#pragma once
#include <cstdint>
#include <functional>

namespace zq::parlo {

// Identifies one entry of the frame timer; flag -1 stands for no timer.
struct TimeEventHandle {
    std::int16_t flag = -1;
    bool operator==(const TimeEventHandle&) const = default;
    static std::int16_t CreateHandle();
    static TimeEventHandle DefaultTimeHandle() { return {}; }
};

// Delayed actions run on the chat window's frame tick: the way work reaches
// the main thread. Registration may come from any thread; Update runs the
// due actions outside the timer's lock. Without ticks, time stands still.
class TimeEventMgr {
public:
    static TimeEventHandle RegisterTimeEvent(float delayTime, std::function<void()> action);
    static void RemoveTimeEvent(TimeEventHandle handle);
    // Subtracts the frame time from every entry (last to first) and runs
    // those whose time fell below 0, removing them.
    static void Update(float deltaTime);
    static std::size_t Count();
    static void Clear();
};

} // namespace zq::parlo
